// Validation, numbering, date, money-base and text utilities of the global object.
#include "app/core/regras_consulta.h"
#include "app/core/sistema_global.h"

#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"

#include <QHash>
#include <QLocale>
#include <stdexcept>

using namespace regras;
using zel::db::Query;

namespace {

void mostrar(const QString& texto)
{
    zel::ui::Dialogs::instance().plain(texto);
}

QDate ultimoDiaDoMes(const QDate& d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

// Weekday as the rules number it: Sunday = 1 ... Saturday = 7.
int diaDaSemana(const QDate& d)
{
    return d.dayOfWeek() % 7 + 1;
}

} // namespace

bool TSistema_Global::verifica_produto(const QString& origem)
{
    if (origem.trimmed().isEmpty()) {
        mostrar(QStringLiteral("Item de estoque inválido."));
        return false;
    }
    if (!primeira(QStringLiteral("select * from materia_prima where codigo = :codigo order by codigo"),
                  {{QStringLiteral("codigo"), origem}})) {
        mostrar(QStringLiteral("Item de estoque não cadastrado."));
        return false;
    }
    return true;
}

double TSistema_Global::VerificaEstoque(int id_produto)
{
    return Query::scalar(QStringLiteral("select COALESCE((sum(entrada_fisico)-sum(saida_fisico)),0) AS saldo_fisico "
                                        "from estoque_movimento where id_produto = :id_produto"),
                         {{QStringLiteral("id_produto"), id_produto}})
        .toDouble();
}

int TSistema_Global::sugere_ultimo_movimento(int cod_estab, int movimento)
{
    return Query::scalar(QStringLiteral("select COALESCE(MAX(ULT_REGISTRO), 0) + 1 from ESNUMMOV "
                                        "where COD_ESTAB = :cod_estab and MOVIMENTO = :movimento"),
                         {{QStringLiteral("cod_estab"), cod_estab}, {QStringLiteral("movimento"), movimento}})
        .toInt();
}

int TSistema_Global::verifica_ultimo_movimento(int cod_estab, int movimento)
{
    // one statement creates the row at 1 or advances it and hands back its new value, so two
    // stations never reserve the same number
    QVariant n;
    try {
        zel::db::runUnit(zel::db::Connection::shared(), [&] {
            Query::executePrepared(
                QStringLiteral("INSERT INTO ESNUMMOV (COD_ESTAB, MOVIMENTO, ULT_REGISTRO) VALUES (?, ?, LAST_INSERT_ID(1)) "
                               "ON DUPLICATE KEY UPDATE ULT_REGISTRO = LAST_INSERT_ID(ULT_REGISTRO + 1)"),
                {cod_estab, movimento}, zel::db::Connection::shared(), &n);
        }, zel::db::UnitKind::SingleStatement);
    } catch (const std::exception& e) {
        ShowErro(e);
        return 1;
    }
    return n.toInt();
}

void TSistema_Global::volta_numeracao_movimento(int cod_estab, int movimento, int registro)
{
    try {
        zel::db::runUnit(zel::db::Connection::shared(), [&] {
            // the row is created when missing; only the last number given goes back to the pool
            Query::execute(QStringLiteral("INSERT IGNORE INTO ESNUMMOV (COD_ESTAB, MOVIMENTO, ULT_REGISTRO) "
                                          "VALUES (:cod_estab, :movimento, 0)"),
                           {{QStringLiteral("cod_estab"), cod_estab}, {QStringLiteral("movimento"), movimento}});
            Query::execute(QStringLiteral("UPDATE ESNUMMOV SET ULT_REGISTRO = ULT_REGISTRO - 1 "
                                          "WHERE COD_ESTAB = :cod_estab AND MOVIMENTO = :movimento AND ULT_REGISTRO = :registro"),
                           {{QStringLiteral("cod_estab"), cod_estab}, {QStringLiteral("movimento"), movimento},
                            {QStringLiteral("registro"), registro}});
        });
    } catch (const std::exception& e) {
        ShowErro(e);
    }
}

void TSistema_Global::atualiza_item_fornecedor(int fornecedor, const QString& tipo_material, const QString& material,
                                               const QString& data_mov, double unit_mov, double qtde_mov,
                                               const QString& tipo_mov)
{
    // the three columns each kind of movement keeps (fixed names, never from the caller)
    static const struct {
        const char* tipo;
        const char* data;
        const char* valor;
        const char* qtd;
    } kColunas[] = {
        {"Cotação", "ULT_COTACAO", "VLR_COTACAO", "QTD_COTACAO"},
        {"Pedido", "ULT_PEDIDO", "VLR_PEDIDO", "QTD_PEDIDO"},
        {"Recebimento", "ULT_RECEBIMENTO", "VLR_RECEBIMENTO", "QTD_RECEBIMENTO"},
        {"Devolução", "ULT_DEVOLUCAO", "VLR_DEVOLUCAO", "QTD_DEVOLUCAO"},
    };
    for (const auto& c : kColunas) {
        if (tipo_mov != QString::fromUtf8(c.tipo))
            continue;
        const QDate data = QLocale(QLocale::Portuguese, QLocale::Brazil).toDate(data_mov, QStringLiteral("dd/MM/yyyy"));
        try {
            zel::db::runUnit(zel::db::Connection::shared(), [&] {
                Query::execute(QStringLiteral("update CPPROFOR set %1 = :data, %2 = :valor, %3 = :qtd "
                                              "where FORNECEDOR = :fornecedor and TIPO_MATERIAL = :tipo and MATERIAL = :material")
                                   .arg(QLatin1String(c.data), QLatin1String(c.valor), QLatin1String(c.qtd)),
                               {{QStringLiteral("data"), data.isValid() ? QVariant(data) : QVariant(data_mov)},
                                {QStringLiteral("valor"), unit_mov},
                                {QStringLiteral("qtd"), qtde_mov},
                                {QStringLiteral("fornecedor"), fornecedor},
                                {QStringLiteral("tipo"), tipo_material},
                                {QStringLiteral("material"), material}});
            });
        } catch (const std::exception&) {
            // the supplier's item history is informative: a failure leaves it as it was
        }
        return;
    }
}

double TSistema_Global::pega_valor_base(int base_monetaria, const QDate& data_ref, double valor)
{
    if (PDadosParametros && base_monetaria == PDadosParametros->f_base_monetaria)
        return valor;
    const auto r = primeira(QStringLiteral("select VALOR from VALORES_BASE_MON where BASE_MONETARIA = :base and DATA = :data"),
                            {{QStringLiteral("base"), base_monetaria}, {QStringLiteral("data"), data_ref}});
    if (!r || num(*r, QStringLiteral("VALOR")) == 0)
        return 0;
    return Arredonda(valor * num(*r, QStringLiteral("VALOR")), 2);
}

QDate TSistema_Global::verifica_vencimento_documento(const QString& flag_final_semana, const QDate& data_venc,
                                                     int num_dias, const QString& cod_vencto,
                                                     const QString& flag_antecipa, const QString& dias_permitidos,
                                                     const QString& multiplos)
{
    QDate x = data_venc;
    if (cod_vencto == QLatin1String("Fora a quinzena")) {
        x = x.day() < 16 ? QDate(x.year(), x.month(), 15) : ultimoDiaDoMes(x);
    } else if (cod_vencto == QLatin1String("Fora a semana")) {
        if (diaDaSemana(x) == 2)
            x = x.addDays(1);
        while (diaDaSemana(x) != 2)
            x = x.addDays(1);
        x = x.addDays(-1);
    } else if (cod_vencto == QString::fromUtf8("Fora o mês")) {
        x = ultimoDiaDoMes(x);
    }
    QDate d = x.addDays(num_dias);
    const bool antecipa = flag_antecipa != QString::fromUtf8("Não");
    bool okMultiplo = false;
    const int multiplo = multiplos.trimmed().toInt(&okMultiplo);
    QHash<QDate, bool> feriados;
    auto feriado = [&feriados](const QDate& dia) {
        const auto it = feriados.constFind(dia);
        if (it != feriados.constEnd())
            return *it;
        const bool f = primeira(QStringLiteral("select * from FINANC_CALEND where DATA = :data"), {{QStringLiteral("data"), dia}})
                           .has_value();
        feriados.insert(dia, f);
        return f;
    };
    // Anticipating weekends while permitted weekdays, multiples or holidays push forward can
    // turn for ever; a date that several rules together only admit years ahead is as useless.
    for (int passo = 0;; ++passo) {
        if (passo > 3000)
            throw std::runtime_error(QStringLiteral("Não há data de vencimento que atenda às regras informadas (a partir de %1).")
                                         .arg(data_venc.toString(QStringLiteral("dd/MM/yyyy")))
                                         .toStdString());
        const QDate antes = d;
        if (flag_final_semana == QLatin1String("Sim")) {
            const int s = diaDaSemana(d);
            if (s == 1)
                d = d.addDays(antecipa ? -2 : 1);
            else if (s == 7)
                d = d.addDays(antecipa ? -1 : 2);
        }
        if (feriado(d)) {
            d = d.addDays(antecipa ? -1 : 1);
            continue;
        }
        if (!dias_permitidos.isEmpty() && !dias_permitidos.contains(QString::number(diaDaSemana(d)))) {
            d = d.addDays(1);
            continue;
        }
        if (okMultiplo && multiplo > 0 && d.day() % multiplo != 0) {
            d = d.addDays(1);
            continue;
        }
        if (d == antes)
            return d;
    }
}

QString TSistema_Global::monta_dias_permitidos(const zel::db::DataSet& dataset)
{
    static const std::pair<const char*, char> kDias[] = {{"flag_seg", '2'}, {"flag_ter", '3'}, {"flag_qua", '4'},
                                                        {"flag_qui", '5'}, {"flag_sex", '6'}, {"flag_sab", '7'},
                                                        {"flag_dom", '1'}};
    QString s;
    for (const auto& [campo, digito] : kDias)
        if (dataset.value(QLatin1String(campo)).toString() == QLatin1String("Sim"))
            s += QLatin1Char(digito);
    return s;
}

QDate TSistema_Global::retorna_periodo_inicial(const QDateTime& data_ref)
{
    return QDate(data_ref.date().year(), data_ref.date().month(), 1);
}

QDateTime TSistema_Global::retorna_final_periodo(const QDateTime& data_ref)
{
    return QDateTime(ultimoDiaDoMes(data_ref.date()), data_ref.time());
}

bool TSistema_Global::valida_campo(const QString& tipo, const QString& valor, const QString& mostra_erro)
{
    const bool mostra = mostra_erro == QStringLiteral("Sim");
    bool ok = true;
    auto falha = [&](const QString& texto) {
        ok = false;
        if (mostra)
            mostrar(texto + QStringLiteral(" (") + valor + QLatin1Char(')'));
    };
    auto caracteres = [&](const char* permitidos, bool soPrimeiro) {
        const QString p = QLatin1String(permitidos);
        for (const QChar c : valor) {
            if (!p.contains(c)) {
                falha(QStringLiteral("Campo inválido"));
                if (soPrimeiro)
                    return;
            }
        }
    };
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    if (tipo == QStringLiteral("Data")) {
        if (!br.toDate(valor, QStringLiteral("dd/MM/yyyy")).isValid() && !br.toDate(valor, QStringLiteral("d/M/yyyy")).isValid())
            falha(QStringLiteral("Data inválida"));
    } else if (tipo == QStringLiteral("Inteiro")) {
        bool n = false;
        valor.trimmed().toInt(&n);
        if (!n)
            falha(QStringLiteral("Valor inteiro inválido"));
    } else if (tipo == QStringLiteral("Valor") || tipo == QStringLiteral("Valor positivo # 0")
               || tipo == QStringLiteral("Valor positivo")) {
        const auto v = zel::texto::LerDouble(valor, zel::texto::FormatoNumero::Brasileiro());
        if (!v)
            falha(QStringLiteral("Valor inválido"));
        else if (tipo == QStringLiteral("Valor positivo # 0") && *v <= 0)
            falha(QStringLiteral("Valor não deve ser menor ou igual a zero"));
        else if (tipo == QStringLiteral("Valor positivo") && *v < 0)
            falha(QStringLiteral("Valor não deve ser menor que zero"));
    } else if (tipo == QStringLiteral("Letras/Números")) {
        caracteres("0123456789ABCDEFGHIJKLMNOPQRSTUVXWYZ", false);
    } else if (tipo == QStringLiteral("Números e pontos")) {
        caracteres("0123456789.", false);
    } else if (tipo == QStringLiteral("Números, pontos e vírgulas")) {
        caracteres("0123456789.,", false);
    } else if (tipo == QStringLiteral("Números")) {
        caracteres("0123456789", true);
    } else if (tipo == QStringLiteral("Letras")) {
        caracteres("ABCDEFGHIJKLMNOPQRSTUVXWYZ", false);
    } else if (tipo == QStringLiteral("Ano") || tipo == QString::fromUtf8("Mês")) {
        const bool ano = tipo == QStringLiteral("Ano");
        const QString msg = ano ? QStringLiteral("Ano inválido") : QStringLiteral("Mês inválido");
        bool n = false;
        const int v = valor.trimmed().toInt(&n);
        if (!n) {
            falha(msg);  // not a number, and so not in range either
            falha(msg);
        } else if (ano ? v < 1900 : (v < 1 || v > 12)) {
            falha(msg);
        }
    }
    return ok;
}

int TSistema_Global::Localiza_string(const QString& conteudo, const QString& procurado, int ocorrencia)
{
    int vistos = 0;
    for (int i = 0; i < conteudo.size(); ++i) {
        if (QStringView(conteudo).mid(i, procurado.size()) == procurado && i + procurado.size() <= conteudo.size()) {
            if (++vistos == ocorrencia)
                return i + 1;
        }
    }
    return -1;
}

bool TSistema_Global::isST_Aberta(const QString& s)
{
    return s == QLatin1String("Aberta") || s == QLatin1String("Reembolso");
}

bool TSistema_Global::isST_Paga(const QString& s)
{
    for (const char* t : {"Banco Reem Paga", "Reembolso Paga", "Banco Paga", "Paga", "26", "10"})
        if (s == QLatin1String(t))
            return true;
    return false;
}

bool TSistema_Global::isST_Inativa(const QString& s)
{
    for (const char* t : {"Cancelado NF", "9", "12", "13", "19", "30"})
        if (s == QLatin1String(t))
            return true;
    return false;
}

bool TSistema_Global::isST_CustodiaAberta(const QString& s)
{
    return s == QLatin1String("20");
}

bool TSistema_Global::isST_CustodiaPaga(const QString& s)
{
    return s == QLatin1String("23");
}

QString TSistema_Global::zero_esquerda(const QString& valor, int tam)
{
    QString s = valor.trimmed();
    if (s.size() < tam)
        s.prepend(QString(tam - s.size(), QLatin1Char('0')));
    return s;
}

QString TSistema_Global::Remove_Char(const QString& Char)
{
    return zel::texto::SomenteDigitos(Char.trimmed());
}

QString TSistema_Global::RetMesExt(const QString& mes)
{
    static const char* const kMeses[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
                                         "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    bool ok = false;
    const int m = mes.trimmed().toInt(&ok);
    return ok && m >= 1 && m <= 12 ? QString::fromUtf8(kMeses[m - 1]) : QString();
}

QString TSistema_Global::tira_acentos(const QString& palavra)
{
    // four forms to A/a, three to E/e and I/i, four to O/o, three to U/u, one to C/c
    static const struct {
        const char* de;
        char para;
    } kMapas[] = {{"ÁÀÂÃ", 'A'}, {"áàâã", 'a'}, {"ÉÈÊ", 'E'}, {"éèê", 'e'}, {"ÍÌÎ", 'I'}, {"íìî", 'i'},
                  {"ÓÒÔÕ", 'O'}, {"óòôõ", 'o'}, {"ÚÙÛ", 'U'}, {"úùû", 'u'}, {"Ç", 'C'}, {"ç", 'c'}};
    QString s = palavra.trimmed();
    for (QChar& c : s)
        for (const auto& m : kMapas)
            if (QString::fromUtf8(m.de).contains(c))
                c = QLatin1Char(m.para);
    return s;
}

QString TSistema_Global::formata_tamanho_string(const QString& valor_str, int tamanho, const QString& alinhamento,
                                                const QString& caracter)
{
    QString s = valor_str.trimmed();
    if (s.size() >= tamanho)
        return s.left(tamanho);
    // an empty fill character cannot reach the size: the text is given as it is
    if (caracter.isEmpty())
        return s;
    const bool esquerda = alinhamento == QLatin1String("Esquerda");
    while (s.size() < tamanho)
        s = esquerda ? s + caracter : caracter + s;
    return s;
}

QString TSistema_Global::formata_valor(double valor, int tam, int)
{
    QString s = QString::number(valor, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return zero_esquerda(s, tam);
}
