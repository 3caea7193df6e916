#include "fiscal/cfop_correspondencia.h"

#include "app/core/sistema_global.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

using zel::db::Connection;
using zel::db::Query;
using zel::ui::Dialogs;

namespace zel::fiscal {

namespace {

QString listaJson(const QList<int>& valores)
{
    QJsonArray a;
    for (int v : valores)
        a << v;
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// The notes given, for "N.NFE_ID IN (...)": one JSON list, so the statement's text stays the same.
const char* const kNotasDadas = "N.NFE_ID IN (SELECT j.id FROM JSON_TABLE(:NOTAS, '$[*]' COLUMNS (id INT PATH '$')) j)";

// The notes whose CFOPs the correspondence may change: entries of products, open or booked.
const char* const kEntradasDeProdutos = "N.NFE_TPNF = 2 AND N.NFE_STATUS IN ('A', 'F')";

QString usuario()
{
    const TPermissoes* p = Sistema_Global().permissoes.get();
    return p ? p->F_Login.left(20) : QString();
}

} // namespace

QString MotivoCorrespondenciaInvalida(int De, int Para, bool ParaCadastrado)
{
    if (!CFOPDeSaida(De))
        return QStringLiteral("o CFOP De %1 não é de saída: a correspondência parte do CFOP de saída do fornecedor, "
                              "que começa com 5, 6 ou 7")
            .arg(De);
    if (!CFOPDeEntrada(Para))
        return QStringLiteral("o CFOP Para %1 não é de entrada: na entrada o CFOP começa com 1, 2 ou 3").arg(Para);
    if (Para / 1000 != De / 1000 - 4)
        return QStringLiteral("o CFOP Para %1 não é da origem do CFOP De %2: a saída 5 entra como 1, a 6 como 2 e a 7 "
                              "como 3")
            .arg(Para)
            .arg(De);
    if (!ParaCadastrado)
        return QStringLiteral("o CFOP Para %1 não está cadastrado").arg(Para);
    return {};
}

QString SqlCorrespondenciaAplicavel(const QString& De)
{
    // The conditions of MotivoCorrespondenciaInvalida, on the first row of the CFOP.
    return QStringLiteral("(SELECT IF(PCR.PCC_CFO_DE_ID BETWEEN 5000 AND 7999 AND PCR.PCC_CFO_ATE_ID BETWEEN 1000 AND 3999 "
                          "AND PCR.PCC_CFO_ATE_ID DIV 1000 = PCR.PCC_CFO_DE_ID DIV 1000 - 4 "
                          "AND EXISTS (SELECT 1 FROM CFOP CFR WHERE CFR.CFO_ID = PCR.PCC_CFO_ATE_ID), PCR.PCC_CFO_ATE_ID, "
                          "NULL) FROM PARAMETRO_CFOP_CORRESPONDENCIA PCR WHERE PCR.PCC_CFO_DE_ID = %1 "
                          "ORDER BY PCR.PCC_ID LIMIT 1)")
        .arg(De);
}

QHash<int, CorrespondenciaCFOP> LerCorrespondenciasCFOP(const QList<int>& CFOPs)
{
    QHash<int, CorrespondenciaCFOP> r;
    if (CFOPs.isEmpty())
        return r;
    Query q(QStringLiteral(
        "SELECT j.c, R.PCC_CFO_ATE_ID, EXISTS (SELECT 1 FROM CFOP WHERE CFO_ID = R.PCC_CFO_ATE_ID) "
        "FROM JSON_TABLE(:CFOPS, '$[*]' COLUMNS (c INT PATH '$')) j LEFT JOIN PARAMETRO_CFOP_CORRESPONDENCIA R "
        "ON R.PCC_ID = (SELECT PCC_ID FROM PARAMETRO_CFOP_CORRESPONDENCIA WHERE PCC_CFO_DE_ID = j.c ORDER BY PCC_ID LIMIT 1)"));
    q.bind(QStringLiteral("CFOPS"), listaJson(CFOPs));
    q.exec();
    while (q.next()) {
        CorrespondenciaCFOP c;
        c.De = q.value(0).toInt();
        c.Guardada = !q.value(1).isNull();
        c.Para = c.Guardada ? q.value(1).toInt() : 0;
        c.ParaCadastrado = c.Guardada && q.value(2).toInt() == 1;
        r.insert(c.De, c);
    }
    return r;
}

QString ListaCFOPsSemCorrespondencia(const QList<CFOPSemCorrespondencia>& CFOPs)
{
    QStringList linhas;
    for (const CFOPSemCorrespondencia& f : CFOPs) {
        const CorrespondenciaCFOP& c = f.Correspondencia;
        QString nome = QStringLiteral("CFOP %1").arg(c.De);
        if (c.Guardada)
            nome += QStringLiteral(" (a correspondência cadastrada, para %1, não vale: %2)")
                        .arg(c.Para)
                        .arg(MotivoCorrespondenciaInvalida(c.De, c.Para, c.ParaCadastrado));
        linhas << nome + QStringLiteral(": ") + f.Itens.join(QStringLiteral("; "));
    }
    return linhas.join(QLatin1Char('\r'));
}

QString TextoCFOPsSemCorrespondencia(const QList<CFOPSemCorrespondencia>& CFOPs, const QString& Consequencia)
{
    return QStringLiteral("Os CFOPs abaixo não possuem CFOP de correspondência para a entrada") + Consequencia +
           QStringLiteral(":\r") + ListaCFOPsSemCorrespondencia(CFOPs);
}

QString ItemComCFOPDeSaida::Nome() const
{
    return QStringLiteral("Nota %1, item %2").arg(Numero.trimmed()).arg(Item);
}

QList<ItemComCFOPDeSaida> ItensComCFOPDeSaida(const QList<int>& Notas)
{
    QList<ItemComCFOPDeSaida> r;
    if (Notas.isEmpty())
        return r;
    Query q(QStringLiteral("SELECT N.NFE_ID, N.NFE_NNF, I.NFI_NITEM, I.NFI_CFOP FROM NOTA_FISCAL N "
                           "INNER JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID WHERE %1 AND %2 "
                           "AND I.NFI_CFOP BETWEEN 5000 AND 7999 ORDER BY N.NFE_NNF, N.NFE_ID, I.NFI_NITEM, I.NFI_ID")
                .arg(QLatin1String(kNotasDadas), QLatin1String(kEntradasDeProdutos)));
    q.bind(QStringLiteral("NOTAS"), listaJson(Notas));
    q.exec();
    QList<int> cfops;
    while (q.next()) {
        ItemComCFOPDeSaida i;
        i.Nota = q.value(0).toInt();
        i.Numero = q.value(1).toString();
        i.Item = q.value(2).toInt();
        i.CFOP = q.value(3).toInt();
        if (!cfops.contains(i.CFOP))
            cfops << i.CFOP;
        r << i;
    }
    const QHash<int, CorrespondenciaCFOP> lidas = LerCorrespondenciasCFOP(cfops);
    for (ItemComCFOPDeSaida& i : r)
        i.Correspondencia = lidas.value(i.CFOP);
    return r;
}

QList<ItemComCFOPDeSaida> AplicarCorrespondenciasCFOP(const QList<int>& Notas)
{
    QList<ItemComCFOPDeSaida> feitos;
    if (Notas.isEmpty())
        return feitos;
    Connection& c = Connection::shared();
    const QString notas = listaJson(Notas);
    const QString quem = usuario();
    zel::db::runUnit(c, [&] {
        feitos.clear();
        const auto historico = [&](int nota, const QString& texto) {
            Query::execute(QStringLiteral("INSERT INTO NOTA_FISCAL_HISTORICO (NFH_NFE_ID, NFH_DATA, NFH_USUARIO, "
                                          "NFH_DESCRICAO) VALUES (:N, NOW(), :U, :D)"),
                           {{QStringLiteral("N"), nota}, {QStringLiteral("U"), quem}, {QStringLiteral("D"), texto}}, c);
        };
        // The items and then the notes' own CFOP, read locked with the CFOP each may go to.
        Query itens(QStringLiteral("SELECT I.NFI_ID, N.NFE_ID, N.NFE_NNF, I.NFI_NITEM, I.NFI_CFOP, %1 FROM NOTA_FISCAL N "
                                   "INNER JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID WHERE %2 AND %3 "
                                   "AND I.NFI_CFOP BETWEEN 5000 AND 7999 "
                                   "ORDER BY N.NFE_NNF, N.NFE_ID, I.NFI_NITEM, I.NFI_ID FOR UPDATE")
                        .arg(SqlCorrespondenciaAplicavel(QStringLiteral("I.NFI_CFOP")), QLatin1String(kNotasDadas),
                             QLatin1String(kEntradasDeProdutos)),
                    c);
        itens.bind(QStringLiteral("NOTAS"), notas);
        itens.exec();
        while (itens.next()) {
            if (itens.value(5).isNull())
                continue;
            ItemComCFOPDeSaida i;
            i.Nota = itens.value(1).toInt();
            i.Numero = itens.value(2).toString();
            i.Item = itens.value(3).toInt();
            i.CFOP = itens.value(4).toInt();
            i.Correspondencia.De = i.CFOP;
            i.Correspondencia.Guardada = i.Correspondencia.ParaCadastrado = true;
            i.Correspondencia.Para = itens.value(5).toInt();
            Query::execute(QStringLiteral("UPDATE NOTA_FISCAL_ITEM SET NFI_CFOP = :P WHERE NFI_ID = :I"),
                           {{QStringLiteral("P"), i.Correspondencia.Para}, {QStringLiteral("I"), itens.value(0)}}, c);
            historico(i.Nota, QStringLiteral("CFOP do item %1 alterado de %2 para %3 pela CFOP Correspondência.")
                                  .arg(i.Item)
                                  .arg(i.CFOP)
                                  .arg(i.Correspondencia.Para));
            feitos << i;
        }
        Query cabecalhos(QStringLiteral("SELECT N.NFE_ID, N.NFE_CFOP, %1 FROM NOTA_FISCAL N WHERE %2 AND %3 "
                                        "AND N.NFE_CFOP BETWEEN 5000 AND 7999 ORDER BY N.NFE_ID FOR UPDATE")
                             .arg(SqlCorrespondenciaAplicavel(QStringLiteral("N.NFE_CFOP")), QLatin1String(kNotasDadas),
                                  QLatin1String(kEntradasDeProdutos)),
                         c);
        cabecalhos.bind(QStringLiteral("NOTAS"), notas);
        cabecalhos.exec();
        while (cabecalhos.next()) {
            if (cabecalhos.value(2).isNull())
                continue;
            Query::execute(QStringLiteral("UPDATE NOTA_FISCAL SET NFE_CFOP = :P WHERE NFE_ID = :N"),
                           {{QStringLiteral("P"), cabecalhos.value(2)}, {QStringLiteral("N"), cabecalhos.value(0)}}, c);
            historico(cabecalhos.value(0).toInt(),
                      QStringLiteral("CFOP da nota alterado de %1 para %2 pela CFOP Correspondência.")
                          .arg(cabecalhos.value(1).toInt())
                          .arg(cabecalhos.value(2).toInt()));
        }
    });
    return feitos;
}

namespace {

// The items grouped by CFOP: those whose correspondence may be applied ("CFOP 6102 para 2102:
// ..."), and the others as the import names them.
struct ItensPorCFOP {
    QStringList aplicaveis;
    QList<CFOPSemCorrespondencia> faltam;
};

ItensPorCFOP agrupar(const QList<ItemComCFOPDeSaida>& itens)
{
    QMap<int, QPair<CorrespondenciaCFOP, QStringList>> porCFOP;
    for (const ItemComCFOPDeSaida& i : itens) {
        auto& g = porCFOP[i.CFOP];
        g.first = i.Correspondencia;
        g.first.De = i.CFOP;
        g.second << i.Nome();
    }
    ItensPorCFOP r;
    for (auto it = porCFOP.cbegin(); it != porCFOP.cend(); ++it) {
        if (it->first.Valida())
            r.aplicaveis << QStringLiteral("CFOP %1 para %2: %3")
                                .arg(it.key())
                                .arg(it->first.Para)
                                .arg(it->second.join(QStringLiteral("; ")));
        else
            r.faltam.append({it->first, it->second});
    }
    return r;
}

} // namespace

bool LevarAoCFOPDeEntrada(const QList<int>& Notas, const QString& Motivo, const std::function<void(int)>& Cadastrar)
{
    const QList<ItemComCFOPDeSaida> itens = ItensComCFOPDeSaida(Notas);
    if (itens.isEmpty())
        return true;
    const ItensPorCFOP g = agrupar(itens);
    QString texto = Motivo + QStringLiteral("\r\r");
    if (!g.aplicaveis.isEmpty())
        texto += QStringLiteral("Com a CFOP Correspondência cadastrada, os itens vão ao CFOP de entrada:\r") +
                 g.aplicaveis.join(QLatin1Char('\r')) + QStringLiteral("\r");
    const bool cadastrar = !g.faltam.isEmpty() && Cadastrar;
    if (!g.faltam.isEmpty())
        texto += TextoCFOPsSemCorrespondencia(g.faltam, QStringLiteral("; sem ela, o item fica com o CFOP de saída")) +
                 QStringLiteral("\r");
    texto += cadastrar ? QStringLiteral("\rDeseja cadastrar a correspondência agora?\rSim: cadastrar e levar os itens ao "
                                        "CFOP de entrada; Não: deixar como está.")
                       : QStringLiteral("\rDeseja levar os itens ao CFOP de entrada agora?\rSim: levar; Não: deixar como "
                                        "está.");
    texto += QStringLiteral("\rSomente o CFOP muda: valores, totais, status, números, estoque e financeiro ficam como "
                            "estão, e a mudança fica no histórico da nota.");
    if (Dialogs::instance().confirm(texto) != zel::ui::BtnYes)
        return false;
    if (cadastrar)
        for (const CFOPSemCorrespondencia& f : g.faltam)
            Cadastrar(f.Correspondencia.De);
    QList<ItemComCFOPDeSaida> feitos;
    try {
        feitos = AplicarCorrespondenciasCFOP(Notas);
    } catch (const std::exception& e) {
        Dialogs::instance().warning(QStringLiteral("Não foi possível levar os itens ao CFOP de entrada. Motivo: ") +
                                    QString::fromUtf8(e.what()));
        return false;
    }
    QStringList levados;
    for (const ItemComCFOPDeSaida& i : feitos)
        levados << QStringLiteral("%1: CFOP %2 para %3").arg(i.Nome()).arg(i.CFOP).arg(i.Correspondencia.Para);
    const QList<ItemComCFOPDeSaida> restam = ItensComCFOPDeSaida(Notas);
    if (restam.isEmpty()) {
        Dialogs::instance().information(QStringLiteral("Itens levados ao CFOP de entrada da CFOP Correspondência:\r") +
                                        levados.join(QLatin1Char('\r')));
        return true;
    }
    QString aviso = TextoCFOPsSemCorrespondencia(agrupar(restam).faltam,
                                                 QStringLiteral("; os itens continuam com o CFOP de saída"));
    if (!levados.isEmpty())
        aviso += QStringLiteral("\r\rItens levados ao CFOP de entrada:\r") + levados.join(QLatin1Char('\r'));
    Dialogs::instance().warning(aviso);
    return false;
}

} // namespace zel::fiscal
