/*
 * Lays out the packing list for a set of invoices given as comma-joined ids. One grouped query
 * brings the recipients and another the products; their rows go into a single list, each tagged
 * with a "tipo", and each detail band has a handler that lets it print just for its own tag. The
 * order of that list is therefore the order on paper. The bands read their values through closures
 * while rp::renderiza runs, so the rows must be handed to the report before it is rendered.
 * InstalarRomaneio plugs the result into the packing-list screen.
 */
#include "reports/listagens/romaneio_impressao.h"

#include "commercial/romaneio/romaneio.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "platform/db/dataset.h"
#include "reports/listagens/listagem_base.h"

#include <QDateTime>
#include <QStringList>

namespace relatorios::listagens {

using zel::db::DataSet;

namespace {

// "IN (:n0, :n1, ...)" with every id of the list bound; "IN (NULL)" when none is a number.
QString lista(const QString& codigos, QVariantMap& params)
{
    // Only placeholder names are returned for the SQL text; the ids themselves go into params,
    // which the caller must pass along with the statement. The brackets of the IN belong to the
    // caller's SQL.
    QStringList marcas;
    for (const QString& parte : codigos.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = parte.trimmed().toInt(&ok);
        if (!ok)
            continue;
        // Numbered by the markers accepted so far, so skipped parts leave no gap: "12, x,15" gives
        // ":n0, :n1" with n0 = 12 and n1 = 15.
        const QString nome = QStringLiteral("n%1").arg(marcas.size());
        marcas << QLatin1Char(':') + nome;
        params.insert(nome, id);
    }
    // An empty "IN ()" would be a syntax error; "IN (NULL)" is valid and matches no row, so a list
    // without ids gives an empty result.
    return marcas.isEmpty() ? QStringLiteral("NULL") : marcas.join(QStringLiteral(", "));
}

}  // namespace

// The GROUP BY folds several invoices of one recipient into a single row. The invoice numbers are
// not part of that query: they are fetched afterwards, with one GetNotaFiscalRomaneio call per
// recipient.
QList<QVariantMap> DestinatariosRomaneio(const QString& codigos)
{
    FiltroListagem f;
    // lista fills f.parametros while it builds the text, so the SQL and its bound ids are made in
    // one step and travel together in f.
    f.sql = QStringLiteral(
                "SELECT PRT_ID, PRT_NOME, PRT_FANTASIA, PRT_LOGRADOURO, PRT_BAIRRO, PRT_NUMERO, PRT_MUNICIPIO, PRT_CEP, "
                "PRT_COMPLEMENTO, PRT_TELEFONE_1, PRT_ESTADO FROM view_nota_fiscal "
                "INNER JOIN PARTICIPANTE ON NFE_PRT_ID = PRT_ID WHERE NFE_ID IN (%1) "
                "GROUP BY PRT_ID, PRT_NOME, PRT_FANTASIA, PRT_LOGRADOURO, PRT_BAIRRO, PRT_NUMERO, PRT_MUNICIPIO, PRT_CEP, "
                "PRT_COMPLEMENTO, PRT_TELEFONE_1, PRT_ESTADO ORDER BY PRT_NOME")
                .arg(lista(codigos, f.parametros));
    DataSet cds;
    Abrir(cds, f);
    QList<QVariantMap> linhas = Linhas(cds);
    // The rows are taken by reference so that the added NUMERO_NF stays in linhas. The call
    // receives codigos as it came, not the list filtered by lista.
    for (QVariantMap& l : linhas)
        l[QStringLiteral("NUMERO_NF")] =
            DMManutencaoFiscal().GetNotaFiscalRomaneio(l.value(QStringLiteral("PRT_ID")).toInt(), codigos);
    return linhas;
}

// Lines of the same product are added up across the chosen invoices, a null quantity counting as
// 0: 3 on one invoice and 2 on another give one row with 5. The inner join leaves out invoice
// items that have no matching product.
QList<QVariantMap> ItensRomaneio(const QString& codigos)
{
    FiltroListagem f;
    f.sql = QStringLiteral(
                "SELECT PTR_ID, PTR_GTIN, PTR_CODIGO_INTERNO, PTR_ID_UNIDADE_PRODUTO, PTR_NOME, PTR_DESCRICAO, "
                "SUM(COALESCE(NFI_QCOM, 0)) AS QUANTIDADE FROM NOTA_FISCAL_ITEM "
                "INNER JOIN PRODUTO_SERVICO ON NFI_PRD_ID = PTR_ID WHERE NFI_NFE_ID IN (%1) "
                "GROUP BY PTR_ID, PTR_GTIN, PTR_CODIGO_INTERNO, PTR_ID_UNIDADE_PRODUTO, PTR_NOME, PTR_DESCRICAO "
                "ORDER BY PTR_NOME")
                .arg(lista(codigos, f.parametros));
    DataSet cds;
    Abrir(cds, f);
    return Linhas(cds);
}

zel::report::Documento ImprimirRomaneio(const QString& codigos, const QDate& dataEntrega, const QString& motorista)
{
    namespace rp = zel::report;
    auto empresa = zel::db::AbrirConsulta(QStringLiteral("SELECT * FROM V_EMPRESA"));
    // With no company row each field comes back as empty text, so the header still prints with its
    // labels alone.
    auto emp = [&](const char* c) { return empresa->isEmpty() ? QString() : empresa->value(QLatin1String(c)).toString(); };
    const QString caminhoLogo = emp("caminho_logo").trimmed();

    // The heading rows "entregas" and "itens" carry nothing but their tag and are added even when
    // no recipient or item follows, so both headings are printed in any case.
    QList<QVariantMap> linhas;
    linhas << QVariantMap{{QStringLiteral("tipo"), QStringLiteral("entregas")}};
    for (QVariantMap d : DestinatariosRomaneio(codigos)) {
        d[QStringLiteral("tipo")] = QStringLiteral("destinatario");
        linhas << d;
    }
    linhas << QVariantMap{{QStringLiteral("tipo"), QStringLiteral("itens")}};
    for (QVariantMap i : ItensRomaneio(codigos)) {
        i[QStringLiteral("tipo")] = QStringLiteral("item");
        // The sum is turned into text with 2 decimals here because the band's field prints the
        // value as plain text, without formatting of its own.
        i[QStringLiteral("QUANTIDADE")] = Numero(i.value(QStringLiteral("QUANTIDADE")).toDouble(), 2, true);
        linhas << i;
    }

    rp::Relatorio r;
    r.info.titulo = QStringLiteral("Relatório - Impressão de Pedido");
    r.info.autor = emp("EMP_NOME");
    const double L = 190;
    const rp::Fonte rot = FonteListagem(8, true);
    const rp::Fonte val = FonteListagem(8);

    // RLBand1: the company block as the sales-order print shows it, delivery date and driver.
    rp::Banda& cab = r.cabecalhoPagina(38);
    if (!caminhoLogo.isEmpty())
        cab.imagem(0, 0, 36, 25, rp::imagemDeArquivo(caminhoLogo), rp::EscalaImagem::Esticar);
    cab.rotulo(40, 0, L - 40, 6, emp("EMP_FANTASIA"), FonteListagem(11, true), rp::Alinhamento::Centro);
    // The value starts where the label ends: "Endereço:" at 40 with width 17 puts its value at 57,
    // and 85 more takes it to 142, just before "Número:" at 145. Keep each row within L = 190 when
    // changing widths.
    auto par = [&](double x, double y, double wr, const QString& r0, double wv, const QString& v) {
        cab.rotulo(x, y, wr, 4.5, r0, rot);
        cab.rotulo(x + wr, y, wv, 4.5, v, val);
    };
    par(40, 7, 17, QStringLiteral("Endereço:"), 85, emp("EMP_LOGRADOURO"));
    par(145, 7, 15, QStringLiteral("Número:"), 30, emp("EMP_NUMERO"));
    par(40, 12, 13, QStringLiteral("Bairro:"), 45, emp("EMP_BAIRRO"));
    par(102, 12, 13, QStringLiteral("Cidade:"), 45, emp("EMP_CIDADE"));
    par(162, 12, 7, QStringLiteral("UF:"), 21, emp("EMP_UF"));
    par(40, 17, 9, QStringLiteral("CEP:"), 30, emp("EMP_CEP"));
    par(82, 17, 23, QStringLiteral("Complemento:"), 85, emp("EMP_COMPLEMENTO"));
    par(40, 22, 17, QStringLiteral("Telefone:"), 40, emp("EMP_TELEFONE_1"));
    par(102, 22, 12, QStringLiteral("Email:"), 76, emp("EMP_EMAIL"));
    cab.linha(0, 28, L, 28);
    cab.rotulo(0, 30, 28, 5, QStringLiteral("Data da Entrega"), FonteListagem(9, true));
    // An invalid date prints as blank. The names given to this element and to the driver's
    // identify them within the band.
    cab.rotulo(29, 30, 30, 5, dataEntrega.isValid() ? dataEntrega.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
               FonteListagem(9))
        .nome = QStringLiteral("lbDataEntrega");
    cab.rotulo(70, 30, 20, 5, QStringLiteral("Motorista"), FonteListagem(9, true));
    cab.rotulo(90, 30, 100, 5, motorista, FonteListagem(9)).nome = QStringLiteral("lbMotorista");
    cab.linha(0, 36, L, 36);

    // The closures below keep a pointer to the local r; that holds because the report is rendered
    // before this function returns.
    rp::Relatorio* rel = &r;
    // Makes the print handler of a band: for each record it sets the flag by comparing the current
    // "tipo" with the tag. Without a handler a detail band would not be limited to its own kind of
    // row.
    auto so = [rel](const char* tipo) {
        const QString t = QLatin1String(tipo);
        return [rel, t](rp::Banda&, bool& p) { p = rel->valorCampo(QStringLiteral("tipo")).toString() == t; };
    };
    // The field name is copied into the closure and looked up in the current record at rendering
    // time, when the band is filled.
    auto campo = [rel](const char* nome) {
        const QString n = QLatin1String(nome);
        return [rel, n] { return rel->valorCampo(n).toString(); };
    };

    rp::Banda& tEntregas = r.detalhe(8);
    tEntregas.rotulo(0, 2, L, 5, QStringLiteral("Entregas"), FonteListagem(10, true));
    tEntregas.aoImprimir = so("entregas");

    // One block per recipient, the signature place at its right.
    rp::Banda& dest = r.detalhe(38);
    // The left part ends at 125 at most (52 + 17 + 56 for the telephone), which keeps it clear of
    // the signature area that begins at 130.
    auto linha = [&](double x, double y, double wr, const char* r0, double wv, const char* c) {
        dest.rotulo(x, y, wr, 4, QString::fromUtf8(r0), rot);
        dest.campo(x + wr, y, wv, 4, campo(c), val);
    };
    linha(0, 1, 24, "Razão Social:", 100, "PRT_NOME");
    linha(0, 5, 24, "Nome Fantasia:", 100, "PRT_FANTASIA");
    linha(0, 9, 24, "Endereço:", 100, "PRT_LOGRADOURO");
    linha(0, 13, 24, "Número:", 25, "PRT_NUMERO");
    linha(52, 13, 13, "Bairro:", 60, "PRT_BAIRRO");
    linha(0, 17, 24, "CEP:", 25, "PRT_CEP");
    linha(52, 17, 23, "Complemento:", 50, "PRT_COMPLEMENTO");
    linha(0, 21, 24, "Cidade:", 25, "PRT_MUNICIPIO");
    linha(52, 21, 17, "Telefone:", 56, "PRT_TELEFONE_1");
    linha(0, 25, 24, "UF:", 25, "PRT_ESTADO");
    dest.rotulo(0, 29, 24, 4, QStringLiteral("Notas Fiscais:"), rot);
    // The memo is created with empty text and draws its content from the closure: the joined
    // invoice numbers of the recipient.
    dest.memo(24, 29, 100, 4, QString(), val, true).valor = campo("NUMERO_NF");
    dest.rotulo(130, 20, 25, 4, QStringLiteral("Assinatura:"), rot);
    dest.linha(130, 29, L, 29);
    dest.linha(0, 36, L, 36, rp::Caneta{0.1, true});
    dest.aoImprimir = so("destinatario");

    rp::Banda& tItens = r.detalhe(13);
    tItens.rotulo(0, 2, L, 5, QStringLiteral("Itens"), FonteListagem(10, true));
    tItens.rotulo(0.5, 8, 29, 4.5, QStringLiteral("Código"), rot);
    tItens.rotulo(30.5, 8, 109, 4.5, QStringLiteral("Descrição"), rot);
    tItens.rotulo(140.5, 8, 19, 4.5, QStringLiteral("Unidade"), rot, rp::Alinhamento::Centro);
    tItens.rotulo(160.5, 8, 29, 4.5, QStringLiteral("Quantidade"), rot, rp::Alinhamento::Direita);
    tItens.linha(0, 12.7, L, 12.7);
    tItens.aoImprimir = so("itens");

    rp::Banda& item = r.detalhe(4.6);
    item.campo(0.5, 0.4, 29, 4, campo("PTR_CODIGO_INTERNO"), val);
    // The description is trimmed first, so one made only of spaces also falls back to the name.
    item.memo(30.5, 0.4, 109, 4, QString(), val, true).valor = [rel] {
        // The description, or the name when the product has none.
        const QString d = rel->valorCampo(QStringLiteral("PTR_DESCRICAO")).toString().trimmed();
        return d.isEmpty() ? rel->valorCampo(QStringLiteral("PTR_NOME")).toString() : d;
    };
    item.campo(140.5, 0.4, 19, 4, campo("PTR_ID_UNIDADE_PRODUTO"), val, rp::Alinhamento::Centro);
    item.campo(160.5, 0.4, 29, 4, campo("QUANTIDADE"), val, rp::Alinhamento::Direita);
    item.aoImprimir = so("item");

    rp::Banda& pe = r.rodapePagina(6);
    pe.linha(0, 0.5, L, 0.5);
    // The time is read once, while the layout is built, so each page shows the same moment.
    pe.rotulo(0, 1, 80, 4.5, QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), val);
    pe.sistema(L - 30, 1, 30, 4.5, QStringLiteral("{pagina}/{paginas}"), val);
    // Must come before the rendering: the closures and print handlers above read from these rows.
    r.registros(linhas);
    return rp::renderiza(r);
}

void InstalarRomaneio()
{
    // The slot passes the driver before the date while ImprimirRomaneio takes the date first, so
    // the lambda swaps them.
    romaneio::ImpressaoInstalada() = [](const QString& codigos, const QString& motorista, const QDate& dataEntrega) {
        return ImprimirRomaneio(codigos, dataEntrega, motorista);
    };
}

}  // namespace relatorios::listagens
