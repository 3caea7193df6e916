#pragma once
// A month's EFD ICMS/IPI file (layouts up to 011) checked line by line against the EFD guide's
// field and record rules, as one would by hand: the file's frame (|REG|...| lines, blocks opened
// and closed with their line counts, 9900's count of each register, 9999's total), each record's
// number of fields and formats (dates ddmmaaaa, amounts with a comma and two places, CNPJ, CPF and
// keys with their check digits, an entry's ICMS situation of the situation table), the references
// (0150's participants, 0190's units, 0200's items) and the sums between records (C100 against its
// C190s, C190 against its C170s, E110 against the C190s, E520 against the E510s). Each fault is
// named with its line.
#include <QDate>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cmath>
#include <utility>

namespace conferencia_efd {

inline bool digitosVerificadores(const QString& numero, const QList<int>& pesos1, const QList<int>& pesos2)
{
    const auto dv = [&](int n, const QList<int>& pesos) {
        int s = 0;
        for (int i = 0; i < n; ++i)
            s += numero[i].digitValue() * pesos[i];
        const int r = s % 11;
        return r < 2 ? 0 : 11 - r;
    };
    const int n = int(numero.size()) - 2;
    return dv(n, pesos1) == numero[n].digitValue() && dv(n + 1, pesos2) == numero[n + 1].digitValue();
}
inline bool cnpjValido(const QString& c)
{
    static const QRegularExpression d14("^[0-9]{14}$");
    return d14.match(c).hasMatch() &&
           digitosVerificadores(c, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
}
inline bool cpfValido(const QString& c)
{
    static const QRegularExpression d11("^[0-9]{11}$");
    return d11.match(c).hasMatch() && c != QString(11, c[0]) &&
           digitosVerificadores(c, {10, 9, 8, 7, 6, 5, 4, 3, 2}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
}
inline bool chaveValida(const QString& c)
{
    static const QRegularExpression d44("^[0-9]{44}$");
    if (!d44.match(c).hasMatch())
        return false;
    int soma = 0, peso = 2;
    for (int i = 42; i >= 0; --i) {
        soma += c[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    return (r < 2 ? 0 : 11 - r) == c[43].digitValue();
}

// Amounts in cents; nullopt-like -1 marker kept apart by the format check.
inline qint64 centavos(const QString& v)
{
    return v.isEmpty() ? 0 : std::llround(QString(v).replace(QLatin1Char(','), QLatin1Char('.')).toDouble() * 100);
}

class Conferencia {
public:
    explicit Conferencia(const QStringList& linhas, const QString& cnpjEmpresa) : linhas_(linhas), cnpj_(cnpjEmpresa) {}

    QStringList Faltas()
    {
        moldura();
        registros();
        somas();
        return faltas_;
    }

private:
    // The guide's number of fields (REG included) of the records this program writes, layouts <= 011.
    static int campos(const QString& reg)
    {
        static const QHash<QString, int> n = {
            {"0000", 15}, {"0001", 2}, {"0005", 10}, {"0100", 14}, {"0150", 13}, {"0190", 3}, {"0990", 2},
            {"C001", 2},  {"C100", 29}, {"C170", 37}, {"C190", 12}, {"C990", 2},  {"D001", 2}, {"D990", 2},
            {"E001", 2},  {"E100", 3},  {"E110", 15}, {"E116", 11}, {"E500", 4},  {"E510", 6}, {"E520", 8},
            {"E990", 2},  {"G001", 2},  {"G990", 2},  {"H001", 2},  {"H990", 2},  {"K001", 2}, {"K990", 2},
            {"1001", 2},  {"1010", 10}, {"1990", 2},  {"9001", 2},  {"9900", 3},  {"9990", 2}, {"9999", 2}};
        return n.value(reg, -1);
    }
    void falta(int i, const QString& o) { faltas_ << QStringLiteral("linha %1 (%2): %3").arg(i + 1).arg(linhas_[i].left(60), o); }
    QStringList c(int i) const { return linhas_[i].split(QLatin1Char('|')); }

    void moldura()
    {
        QMap<QString, int> porRegistro;
        QString bloco;
        int inicioBloco = 0;
        static const QString ordem = QStringLiteral("0CDEGHK19");
        int posicao = -1;
        for (int i = 0; i < linhas_.size(); ++i) {
            const QString& l = linhas_[i];
            if (!l.startsWith(QLatin1Char('|')) || !l.endsWith(QLatin1Char('|'))) {
                falta(i, QStringLiteral("a linha não começa e termina com |"));
                continue;
            }
            const QStringList f = c(i);
            const QString reg = f.value(1);
            ++porRegistro[reg];
            const int esperados = campos(reg);
            if (esperados > 0 && f.size() - 2 != esperados)
                falta(i, QStringLiteral("%1 campos, o registro tem %2").arg(f.size() - 2).arg(esperados));
            if (reg.endsWith(QLatin1String("001")) && reg != QLatin1String("0000")) {
                const int p = int(ordem.indexOf(reg[0]));
                if (p <= posicao)
                    falta(i, QStringLiteral("bloco fora de ordem"));
                posicao = p;
                bloco = reg.left(1);
                inicioBloco = reg == QLatin1String("0001") ? 0 : i;
            }
            if (reg.endsWith(QLatin1String("990"))) {
                const int fim = reg == QLatin1String("9990") ? int(linhas_.size()) - 1 : i;
                if (f.value(2).toInt() != fim - inicioBloco + 1)
                    falta(i, QStringLiteral("QTD_LIN %1, o bloco tem %2 linhas").arg(f.value(2)).arg(fim - inicioBloco + 1));
            }
        }
        if (!linhas_.value(0).startsWith(QLatin1String("|0000|")))
            faltas_ << QStringLiteral("o arquivo não começa com 0000");
        if (!linhas_.isEmpty() && !linhas_.last().startsWith(QLatin1String("|9999|")))
            faltas_ << QStringLiteral("o arquivo não termina com 9999");
        if (!linhas_.isEmpty() && c(int(linhas_.size()) - 1).value(2).toInt() != linhas_.size())
            faltas_ << QStringLiteral("9999 diz %1 linhas, o arquivo tem %2").arg(c(int(linhas_.size()) - 1).value(2)).arg(linhas_.size());
        QMap<QString, int> declarados;
        for (int i = 0; i < linhas_.size(); ++i) {
            const QStringList f = c(i);
            if (f.value(1) == QLatin1String("9900")) {
                if (declarados.contains(f.value(2)))
                    falta(i, QStringLiteral("registro declarado duas vezes"));
                declarados[f.value(2)] = f.value(3).toInt();
            }
        }
        if (declarados != porRegistro)
            faltas_ << QStringLiteral("9900 não confere: declarados %1, no arquivo %2")
                           .arg(resumo(declarados), resumo(porRegistro));
    }
    static QString resumo(const QMap<QString, int>& m)
    {
        QStringList r;
        for (auto it = m.begin(); it != m.end(); ++it)
            r << it.key() + QLatin1Char('=') + QString::number(it.value());
        return r.join(QLatin1Char(','));
    }

    bool data(int i, const QString& v, const char* nome, bool noPeriodo = true)
    {
        const QDate d = QDate::fromString(v, QStringLiteral("ddMMyyyy"));
        if (!d.isValid()) {
            falta(i, QStringLiteral("%1 não é uma data ddmmaaaa: %2").arg(QLatin1String(nome), v));
            return false;
        }
        if (noPeriodo && (d < ini_ || d > fim_))
            falta(i, QStringLiteral("%1 fora do período").arg(QLatin1String(nome)));
        return true;
    }
    void valor(int i, const QStringList& f, std::initializer_list<int> indices, bool obrigatorio = true)
    {
        static const QRegularExpression formato("^-?[0-9]+,[0-9]{2}$");
        for (int n : indices) {
            const QString v = f.value(n);
            if (v.isEmpty() ? obrigatorio : !formato.match(v).hasMatch())
                falta(i, QStringLiteral("campo %1 não é um valor com vírgula e duas casas: \"%2\"").arg(n).arg(v));
        }
    }

    // The guide's sizes (C and N fields of a stated size) of the fields this check reads.
    void tamanhos(int i, const QStringList& f)
    {
        static const QHash<QString, QList<std::pair<int, int>>> maximos = {
            {"0000", {{6, 100}, {10, 14}, {12, 60}}},
            {"0005", {{2, 60}, {3, 8}, {4, 60}, {5, 10}, {6, 60}, {7, 60}, {8, 11}, {9, 11}}},
            {"0100", {{2, 100}, {3, 11}, {4, 15}, {5, 14}, {6, 8}, {7, 60}, {8, 10}, {9, 60}, {10, 60}, {11, 11}, {12, 11}}},
            {"0150", {{2, 60}, {3, 100}, {4, 5}, {5, 14}, {6, 11}, {7, 14}, {8, 7}, {9, 9}, {10, 60}, {11, 10}, {12, 60}, {13, 60}}},
            {"0190", {{2, 6}}},
            {"0200", {{2, 60}, {4, 60}, {6, 6}, {7, 2}, {8, 8}, {9, 3}, {10, 2}}},
            {"C100", {{4, 60}, {5, 2}, {6, 2}, {7, 3}, {8, 9}, {9, 44}}},
            {"C170", {{2, 3}, {3, 60}, {6, 6}, {10, 3}, {11, 4}, {20, 2}, {21, 3}, {25, 2}, {31, 2}}},
            {"C190", {{2, 3}, {3, 4}}},
            {"E510", {{2, 4}, {3, 2}}}};
        for (const auto& [campo, maximo] : maximos.value(f.value(1)))
            if (f.value(campo).size() > maximo)
                falta(i, QStringLiteral("campo %1 passa de %2 caracteres").arg(campo).arg(maximo));
    }

    void registros()
    {
        static const QRegularExpression quantidade("^[0-9]+,[0-9]{5}$"), aliquota("^([0-9]+,[0-9]{2})?$");
        // An entry's ICMS situation: an origin (Tabela A) and a code of the situation table (Tabela
        // B, with the monophase fuels' of 2023), never a CSOSN, which only a Simples Nacional
        // declarant's exits carry.
        static const QRegularExpression situacaoEntrada("^[0-8](00|02|10|15|20|30|40|41|50|51|53|60|61|70|90)$");
        for (int i = 0; i < linhas_.size(); ++i) {
            const QStringList f = c(i);
            const QString reg = f.value(1);
            tamanhos(i, f);
            if (reg == QLatin1String("0000")) {
                ini_ = QDate::fromString(f.value(4), QStringLiteral("ddMMyyyy"));
                fim_ = QDate::fromString(f.value(5), QStringLiteral("ddMMyyyy"));
                if (!ini_.isValid() || ini_.day() != 1 || fim_ != ini_.addMonths(1).addDays(-1))
                    falta(i, QStringLiteral("DT_INI/DT_FIN não são um mês"));
                if (f.value(7) != cnpj_ || !cnpjValido(f.value(7)))
                    falta(i, QStringLiteral("CNPJ da empresa"));
                if (!QRegularExpression("^[0-9]{7}$").match(f.value(11)).hasMatch())
                    falta(i, QStringLiteral("COD_MUN"));
                if (!QStringLiteral("ABC").contains(f.value(14)) || f.value(14).size() != 1)
                    falta(i, QStringLiteral("IND_PERFIL"));
                if (f.value(15) != QLatin1String("0") && f.value(15) != QLatin1String("1"))
                    falta(i, QStringLiteral("IND_ATIV"));
                perfil_ = f.value(14);
                industrial_ = f.value(15) == QLatin1String("0");
            } else if (reg == QLatin1String("0100")) {
                ++contadores_;
                if (f.value(2).isEmpty() || !cpfValido(f.value(3)) || f.value(4).isEmpty() || f.value(13).isEmpty() ||
                    !f.value(13).contains(QLatin1Char('@')) || !QRegularExpression("^[0-9]{7}$").match(f.value(14)).hasMatch())
                    falta(i, QStringLiteral("NOME, CPF válido, CRC, EMAIL e COD_MUN do contabilista são obrigatórios"));
                if (!QRegularExpression("^[0-9]{0,11}$").match(f.value(11)).hasMatch() ||
                    !QRegularExpression("^([0-9]{8})?$").match(f.value(6)).hasMatch())
                    falta(i, QStringLiteral("FONE (até 11 dígitos) ou CEP (8 dígitos)"));
            } else if (reg == QLatin1String("0150")) {
                if (participantes_.contains(f.value(2)))
                    falta(i, QStringLiteral("COD_PART repetido"));
                participantes_.insert(f.value(2), f.value(5));
                if (f.value(5).isEmpty() == f.value(6).isEmpty() ||
                    (!f.value(5).isEmpty() && !cnpjValido(f.value(5))) || (!f.value(6).isEmpty() && !cpfValido(f.value(6))))
                    falta(i, QStringLiteral("um CNPJ ou um CPF válido"));
                if (f.value(4) == QLatin1String("1058") && !QRegularExpression("^[0-9]{7}$").match(f.value(8)).hasMatch())
                    falta(i, QStringLiteral("COD_MUN de um participante do país"));
                if (f.value(3).isEmpty() || f.value(10).isEmpty())
                    falta(i, QStringLiteral("NOME e END são obrigatórios"));
            } else if (reg == QLatin1String("0190")) {
                unidades_.insert(f.value(2));
            } else if (reg == QLatin1String("0200")) {
                itens_.insert(f.value(2));
                usadas_ << qMakePair(i, f.value(6));
                if (!QRegularExpression("^([0-9]{8})?$").match(f.value(8)).hasMatch() ||
                    (f.value(8).size() == 8 && f.value(10) != f.value(8).left(2)))
                    falta(i, QStringLiteral("COD_NCM de 8 dígitos e COD_GEN o seu capítulo"));
            } else if (reg == QLatin1String("C100")) {
                docs_.append({i, {}, {}});
                if (f.value(6) != QLatin1String("00"))
                    continue;
                const bool entrada = f.value(2) == QLatin1String("0");
                if (!participantes_.contains(f.value(4)))
                    falta(i, QStringLiteral("COD_PART sem 0150"));
                const QString chave = f.value(9);
                if (!chaveValida(chave) || chave.mid(20, 2) != f.value(5) || chave.mid(22, 3).toInt() != f.value(7).toInt() ||
                    chave.mid(25, 9).toInt() != f.value(8).toInt())
                    falta(i, QStringLiteral("CHV_NFE: dígito, modelo, série ou número"));
                const QString emitente = f.value(3) == QLatin1String("0") ? cnpj_ : participantes_.value(f.value(4));
                if (chave.mid(6, 14) != emitente)
                    falta(i, QStringLiteral("o CNPJ da chave não é o do emitente"));
                data(i, f.value(10), "DT_DOC");
                data(i, f.value(11), "DT_E_S");
                valor(i, f, {12, 14, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}, false);
                if (!entrada && f.value(3) == QLatin1String("1"))
                    falta(i, QStringLiteral("saída emitida por terceiros"));
            } else if (reg == QLatin1String("C170")) {
                docs_.last().itens << i;
                if (!quantidade.match(f.value(5)).hasMatch() || !aliquota.match(f.value(14)).hasMatch() ||
                    !aliquota.match(f.value(23)).hasMatch())
                    falta(i, QStringLiteral("QTD com cinco casas, ALIQ_ICMS e ALIQ_IPI com duas"));
                if (!itens_.contains(f.value(3)))
                    falta(i, QStringLiteral("COD_ITEM sem 0200"));
                usadas_ << qMakePair(i, f.value(6));
                valor(i, f, {7, 13, 15, 22, 24}, false);
                const QStringList d = c(docs_.last().linha);
                if (d.value(2) == QLatin1String("0")) {
                    if (!QStringLiteral("123").contains(f.value(11).left(1)))
                        falta(i, QStringLiteral("CFOP de saída numa entrada"));
                    if (!situacaoEntrada.match(f.value(10)).hasMatch())
                        falta(i, QStringLiteral("CST_ICMS %1 fora da tabela numa entrada").arg(f.value(10)));
                    const int cst = f.value(20).toInt();
                    if (!f.value(20).isEmpty() && (f.value(20).size() != 2 || cst > 49))
                        falta(i, QStringLiteral("CST_IPI %1 de saída numa entrada").arg(f.value(20)));
                    if (!industrial_ && !f.value(20).isEmpty())
                        falta(i, QStringLiteral("CST_IPI de quem não é contribuinte do IPI"));
                }
            } else if (reg == QLatin1String("C190")) {
                docs_.last().totais << i;
                valor(i, f, {5, 6, 7, 8, 9, 10, 11});
                if (f.value(2).size() != 3)
                    falta(i, QStringLiteral("CST_ICMS de 3 dígitos"));
                const bool entrada = c(docs_.last().linha).value(2) == QLatin1String("0");
                if (QStringLiteral("123").contains(f.value(3).left(1)) != entrada)
                    falta(i, QStringLiteral("CFOP contrário ao IND_OPER"));
                if (entrada && !situacaoEntrada.match(f.value(2)).hasMatch())
                    falta(i, QStringLiteral("CST_ICMS %1 fora da tabela numa entrada").arg(f.value(2)));
            } else if (reg == QLatin1String("E110")) {
                e110_ = i;
                valor(i, f, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
            } else if (reg == QLatin1String("E510")) {
                e510_ << i;
                valor(i, f, {4, 5, 6});
                const bool entrada = QStringLiteral("123").contains(f.value(2).left(1));
                if (f.value(3).size() != 2 || (f.value(3).toInt() <= 49) != entrada)
                    falta(i, QStringLiteral("CST_IPI contrário ao CFOP"));
            } else if (reg == QLatin1String("E520")) {
                e520_ = i;
                valor(i, f, {2, 3, 4, 5, 6, 7, 8});
            }
        }
        if (perfil_ != QLatin1String("C") && contadores_ != 1)
            faltas_ << QStringLiteral("0100 é obrigatório, um por arquivo: %1").arg(contadores_);
        for (const auto& [i, unid] : usadas_)
            if (!unidades_.contains(unid))
                falta(i, QStringLiteral("UNID %1 sem 0190").arg(unid));
    }

    void somas()
    {
        qint64 debitos = 0, creditos = 0;
        for (const Documento& d : docs_) {
            const QStringList f = c(d.linha);
            if (f.value(6) != QLatin1String("00"))
                continue;
            // C100's amounts against the sums of its C190s (VL_OPR against VL_DOC).
            const std::pair<int, int> pares[] = {{12, 5}, {21, 6}, {22, 7}, {23, 8}, {24, 9}, {25, 11}};
            for (const auto& [doc, tot] : pares) {
                qint64 s = 0;
                for (int t : d.totais)
                    s += centavos(c(t).value(tot));
                if (s != centavos(f.value(doc)))
                    falta(d.linha, QStringLiteral("campo %1 (%2) difere da soma dos C190 (%3)")
                                       .arg(doc).arg(f.value(doc)).arg(s / 100.0, 0, 'f', 2));
            }
            // Each C190 against the C170s of its situation, CFOP and rate.
            for (int t : d.totais) {
                const QStringList r = c(t);
                if (d.itens.isEmpty())
                    break;
                const std::pair<int, int> itens[] = {{6, 13}, {7, 15}, {8, 16}, {9, 18}, {11, 24}};
                for (const auto& [tot, it] : itens) {
                    qint64 s = 0;
                    for (int i : d.itens) {
                        const QStringList x = c(i);
                        if (x.value(10) == r.value(2) && x.value(11) == r.value(3) && centavos(x.value(14)) == centavos(r.value(4)))
                            s += centavos(x.value(it));
                    }
                    if (s != centavos(r.value(tot)))
                        falta(t, QStringLiteral("campo %1 difere da soma dos C170 da combinação").arg(tot));
                }
                (QStringLiteral("123").contains(r.value(3).left(1)) ? creditos : debitos) += centavos(r.value(7));
            }
            if (d.itens.isEmpty())
                for (int t : d.totais) {
                    const QStringList r = c(t);
                    (QStringLiteral("123").contains(r.value(3).left(1)) ? creditos : debitos) += centavos(r.value(7));
                }
        }
        if (e110_ < 0) {
            faltas_ << QStringLiteral("sem E110");
            return;
        }
        const QStringList e = c(e110_);
        if (centavos(e.value(2)) != debitos || centavos(e.value(6)) != creditos)
            falta(e110_, QStringLiteral("VL_TOT_DEBITOS/VL_TOT_CREDITOS não são os C190 (%1 / %2)")
                             .arg(debitos / 100.0, 0, 'f', 2).arg(creditos / 100.0, 0, 'f', 2));
        const qint64 saldo = centavos(e.value(2)) + centavos(e.value(3)) + centavos(e.value(4)) + centavos(e.value(5)) -
                             centavos(e.value(6)) - centavos(e.value(7)) - centavos(e.value(8)) - centavos(e.value(9)) -
                             centavos(e.value(10));
        if (centavos(e.value(11)) != std::max<qint64>(saldo, 0) ||
            centavos(e.value(13)) != centavos(e.value(11)) - centavos(e.value(12)) ||
            centavos(e.value(14)) != std::max<qint64>(-saldo, 0))
            falta(e110_, QStringLiteral("VL_SLD_APURADO, VL_ICMS_RECOLHER ou VL_SLD_CREDOR_TRANSPORTAR (saldo %1)")
                             .arg(saldo / 100.0, 0, 'f', 2));
        if (industrial_) {
            if (e520_ < 0) {
                faltas_ << QStringLiteral("sem E520 numa empresa contribuinte do IPI");
                return;
            }
            qint64 deb = 0, cred = 0;
            for (int i : e510_)
                (QStringLiteral("123").contains(c(i).value(2).left(1)) ? cred : deb) += centavos(c(i).value(6));
            const QStringList r = c(e520_);
            if (centavos(r.value(3)) != deb || centavos(r.value(4)) != cred)
                falta(e520_, QStringLiteral("VL_DEB_IPI/VL_CRED_IPI não são os E510"));
            const qint64 s = centavos(r.value(3)) + centavos(r.value(5)) - centavos(r.value(2)) - centavos(r.value(4)) -
                             centavos(r.value(6));
            if (centavos(r.value(7)) != std::max<qint64>(-s, 0) || centavos(r.value(8)) != std::max<qint64>(s, 0))
                falta(e520_, QStringLiteral("VL_SC_IPI ou VL_SD_IPI"));
        }
    }

    struct Documento {
        int linha;
        QList<int> itens, totais;
    };
    const QStringList linhas_;
    const QString cnpj_;
    QStringList faltas_;
    QDate ini_, fim_;
    QString perfil_;
    bool industrial_ = false;
    int contadores_ = 0;
    QHash<QString, QString> participantes_;   // COD_PART -> CNPJ
    QSet<QString> unidades_, itens_;
    QList<QPair<int, QString>> usadas_;
    QList<Documento> docs_;
    int e110_ = -1, e520_ = -1;
    QList<int> e510_;
};

} // namespace conferencia_efd
