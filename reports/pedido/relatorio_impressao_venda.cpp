/*
 * Prints a sale as a document that is either shown in the preview or e-mailed as a PDF. The data
 * sets for company, sale and items live in one shared module made on first use; the form lays out
 * its bands once, with closures that read those data sets while rendering. So the sale and its
 * items must be opened before a document is made, and they must stay on that sale until rendering
 * ends. Executar drives the whole path: it reads the sales parameters, opens the sale, checks what
 * e-mailing needs, opens the items and then previews or sends.
 */
#include "reports/pedido/relatorio_impressao_venda.h"

#include "app/config/codifica.h"
#include "app/util_email.h"
#include "commercial/pedido/dm_manutencao_comercial.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"
#include "reports/base/relatorio_base.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

namespace relatorios {

namespace rp = zel::report;
using zel::db::DataSet;
using zel::db::FieldType;

namespace {

// Owns the shared module. It is returned by reference so that DMRelatorioComercial can fill it and
// DestruirDMRelatorioComercial can empty it.
std::unique_ptr<TDMRelatorioComercial>& instancia()
{
    static std::unique_ptr<TDMRelatorioComercial> i;
    return i;
}

// The item total subtracts the discount (it was added as stored); the unit value is the total
// over the quantity, empty for a quantity of zero.
const char* kSqlItens =
    "SELECT x.*, x.TOTAL / NULLIF(x.DIVISOR, 0) AS UNITARIO FROM ("
    " SELECT i.VNI_ID, i.VNI_ITEM, m.codigo AS PTR_CODIGO_INTERNO, m.nome AS PTR_DESCRICAO,"
    " m.uni_medida AS PTR_ID_UNIDADE_PRODUTO, i.VNI_OBSERVACAO, i.VNI_DATA_ENTREGA,"
    " COALESCE(i.VNI_QUANTIDADE, 0) AS VNI_QUANTIDADE, COALESCE(i.VNI_QUANTIDADE, 1) AS DIVISOR,"
    " b.BASE - COALESCE(i.VNI_DESCONTO, 0) + COALESCE(i.VNI_ACRESCIMO, 0)"
    "  + COALESCE(i.VNI_PERCENTUAL_ICMS, 0) * b.BASE / 100 + COALESCE(i.VNI_PERCENTUAL_IPI, 0) * b.BASE / 100"
    "  + COALESCE(i.VNI_PERCENTUAL_ICMS_ST, 0) * b.BASE / 100"
    "  + COALESCE(i.VNI_FRETE, 0) + COALESCE(i.VNI_SEGURO, 0) + COALESCE(i.VNI_OUTROS, 0) AS TOTAL,"
    " m.PTR_UTILIZAR_GRADE"
    " FROM VENDA_ITEM i"
    " INNER JOIN materia_prima m ON i.VNI_PTR_ID = m.id"
    " INNER JOIN (SELECT VNI_ID AS B_ID, COALESCE(VNI_QUANTIDADE, 0) * COALESCE(VNI_VALOR_UNITARIO, 0) AS BASE"
    "             FROM VENDA_ITEM WHERE VNI_VND_ID = :VNI_VND_ID) b ON b.B_ID = i.VNI_ID"
    " WHERE i.VNI_VND_ID = :VNI_VND_ID) x ORDER BY x.VNI_ITEM, x.VNI_ID";

// The inner join means that a sale whose customer has no PARTICIPANTE row returns nothing;
// carrier, payment terms, salesperson and class are outer joins, so a sale without them still
// prints, with blanks. Codes outside the listed ones, nulls included, fall to the ELSE: a VND_TIPO
// other than A or P reads FECHADO, and a freight type other than 0, 1 or 2 reads "9 - SEM FRETE".
// email_comercial is not printed; Executar uses it as the copy address.
const char* kSqlVenda =
    "SELECT v.VND_ID, v.VND_NUMERO, v.VND_NUMERO_CLIENTE, v.VND_CDP_ID, cp.CDP_DESCRICAO, v.VND_FUN_ID,"
    " f.PRT_NOME AS FUN_NOME, v.VND_PRT_CLIENTE_ID, c.PRT_NOME AS NOME_CLIENTE, v.VND_PRT_TRANSPORTADORA_ID,"
    " t.NOME AS NOME_TRANSPORTADORA, v.VND_CLO_ID, cl.CLO_DESCRICAO,"
    " CASE v.VND_TIPO WHEN 'A' THEN 'ABERTO' WHEN 'P' THEN 'PARCIALMENTE' ELSE 'FECHADO' END AS VND_TIPO,"
    " CASE v.VND_ENVIADO WHEN 'S' THEN 'SIM' ELSE 'NAO' END AS VND_ENVIADO,"
    " v.VND_DATA_CADASTRO, v.VND_DATA_VALIDADE, v.VND_DATA_ENTREGA,"
    " CASE v.VND_TIPO_FRETE WHEN 0 THEN '0 - POR CONTA DO EMITENTE'"
    "  WHEN 1 THEN '1 - POR CONTA DO DESTINATÁRIO/REMETENTE' WHEN 2 THEN '2 - POR CONTA DE TERCEIROS'"
    "  ELSE '9 - SEM FRETE' END AS VND_TIPO_FRETE,"
    " v.VND_CRIADO_POR, v.VND_CRIADO_EM, v.VND_ALTERADO_POR, v.VND_ALTERADO_EM,"
    " c.PRT_FANTASIA, c.PRT_LOGRADOURO, c.PRT_NUMERO, c.PRT_BAIRRO, c.PRT_MUNICIPIO, c.PRT_ESTADO,"
    " c.PRT_TELEFONE_1, c.PRT_EMAIL, c.PRT_CEP, c.PRT_COMPLEMENTO, v.VND_OBSERVACAO,"
    " c.PRT_NOME AS PRR_NOME, c.PRT_TELEFONE_1 AS PRR_TELEFONE_1, c.PRT_EMAIL AS PRR_EMAIL, cf.email_comercial"
    " FROM VENDA v"
    " INNER JOIN PARTICIPANTE c ON v.VND_PRT_CLIENTE_ID = c.PRT_ID"
    " LEFT OUTER JOIN clientes_fornecedores_colaboradores cf ON cf.id = c.PRT_ID"
    " LEFT OUTER JOIN TRANSPORTADORAS t ON v.VND_PRT_TRANSPORTADORA_ID = t.CODIGO"
    " LEFT OUTER JOIN CONDICAO_PAGAMENTO cp ON v.VND_CDP_ID = cp.CDP_ID"
    " LEFT OUTER JOIN PARTICIPANTE f ON v.VND_FUN_ID = f.PRT_ID"
    " LEFT OUTER JOIN CLASSIFICACAO_ORC_VENDA cl ON v.VND_CLO_ID = cl.CLO_ID"
    " WHERE v.VND_ID = :VND_ID";

rp::Fonte fonte(double pontos, bool negrito = false)
{
    rp::Fonte f;
    f.pontos = pontos;
    f.negrito = negrito;
    return f;
}

// Null gives blank while a real zero is printed as a number. The item query relies on this:
// UNITARIO is null when the quantity is zero, and its column then stays empty.
QString dinheiro(const QVariant& v)
{
    if (v.isNull())
        return QString();
    return zel::texto::TextoNumero(v.toDouble(), 2);
}

// A null or unreadable date becomes an invalid QDate and prints as blank.
QString dataBr(const QVariant& v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

// Only prepares the statements and the calculated field; nothing is opened here. The sale and item
// queries need their parameter first, which AbrirVenda and AbrirItens set.
TDMRelatorioComercial::TDMRelatorioComercial()
    : cdsEmpresa(std::make_unique<DataSet>()), cdsVenda(std::make_unique<DataSet>()),
      cdsVendaItem(std::make_unique<DataSet>())
{
    cdsEmpresa->setSql(QStringLiteral("SELECT * FROM V_EMPRESA"));
    cdsVenda->setSql(QString::fromUtf8(kSqlVenda));
    cdsVendaItem->setSql(QString::fromUtf8(kSqlItens));
    cdsVendaItem->addField(QStringLiteral("GRADE"), FieldType::String, 1000).setCalculated(true);
    // Fills GRADE for each item. A product not flagged "S" gets empty text without a further
    // lookup; for the others GetVendaItemGradeDescricao is called with the item's VNI_ID, so
    // opening a sale with many such items costs one call for each.
    cdsVendaItem->onCalcFields = [](DataSet& d) {
        if (d.value(QStringLiteral("PTR_UTILIZAR_GRADE")).toString() != QLatin1String("S")) {
            d.setValue(QStringLiteral("GRADE"), QString());
            return;
        }
        d.setValue(QStringLiteral("GRADE"),
                   DMManutencaoComercial().GetVendaItemGradeDescricao(d.value(QStringLiteral("VNI_ID")).toInt()));
    };
}

TDMRelatorioComercial::~TDMRelatorioComercial() = default;

// Creates the module on first use, and again after DestruirDMRelatorioComercial, then with its
// data sets closed.
TDMRelatorioComercial& DMRelatorioComercial()
{
    if (!instancia())
        instancia() = std::make_unique<TDMRelatorioComercial>();
    return *instancia();
}

// Forms keep raw pointers to the module's data sets from the moment they are constructed, so call
// this only when no existing form will render again. A form built afterwards gets the new module.
void DestruirDMRelatorioComercial() { instancia().reset(); }

// The layout is built once per form; later documents reuse it and differ only in the data that is
// open when they are rendered.
TfrmRelatorioImpressaoVenda::TfrmRelatorioImpressaoVenda() { Montar(); }

TfrmRelatorioImpressaoVenda::~TfrmRelatorioImpressaoVenda() = default;

// Places the elements and binds them to closures, without reading any data, so it can run while
// the data sets are closed. Positions are laid out against a usable width of L = 190.
void TfrmRelatorioImpressaoVenda::Montar()
{
    Relatorio.info.titulo = QStringLiteral("Relatório - Impressão de Pedido");
    TDMRelatorioComercial& dm = DMRelatorioComercial();
    // Raw pointers into the shared module, captured by the closures below; the module keeps
    // ownership.
    DataSet* emp = dm.cdsEmpresa.get();
    DataSet* ven = dm.cdsVenda.get();
    const double L = 190;
    const rp::Fonte rot = fonte(8, true), val = fonte(8), grande = fonte(11, true);
    // These makers return closures that run at rendering time and give blank while the data set is
    // closed. They store the char pointer and not a copy of the name, so pass string literals
    // only.
    auto e = [emp](const char* c) { return [emp, c] { return emp->active() ? emp->value(QLatin1String(c)).toString() : QString(); }; };
    auto v = [ven](const char* c) { return [ven, c] { return ven->active() ? ven->value(QLatin1String(c)).toString() : QString(); }; };
    auto vd = [ven](const char* c) { return [ven, c] { return ven->active() ? dataBr(ven->value(QLatin1String(c))) : QString(); }; };

    // RLBand1: header of every page.
    rp::Banda& cab = Relatorio.cabecalhoPagina(98);
    cab.nome = QStringLiteral("RLBand1");
    // Created without a picture; RelatorioBeforePrint finds it by the name "Imagem" and sets the
    // logo before each rendering. Renaming it breaks that lookup.
    rp::Elemento& img = cab.imagem(0, 0, 36, 24, QImage(), rp::EscalaImagem::Esticar);
    img.nome = QStringLiteral("Imagem");
    // The value follows its label directly: the registration date has a label from 0 to 30 and a
    // value from 30 to 60, and the next pair starts at 62. Here the two widths come before the
    // text.
    auto par = [&](double x, double y, double wr, double wv, const QString& r, std::function<QString()> f) {
        cab.rotulo(x, y, wr, 4, r, rot);
        cab.campo(x + wr, y, wv, 4, std::move(f), val);
    };
    cab.campo(38, 0, L - 38, 5.5, e("EMP_FANTASIA"), grande, rp::Alinhamento::Centro);
    par(38, 7, 17, 90, QStringLiteral("Endereço:"), e("EMP_LOGRADOURO"));
    par(147, 7, 14, 29, QStringLiteral("Número:"), e("EMP_NUMERO"));
    par(38, 12, 12, 50, QStringLiteral("Bairro:"), e("EMP_BAIRRO"));
    par(102, 12, 13, 55, QStringLiteral("Cidade:"), e("EMP_CIDADE"));
    par(172, 12, 7, 11, QStringLiteral("UF:"), e("EMP_UF"));
    par(38, 17, 9, 30, QStringLiteral("CEP:"), e("EMP_CEP"));
    par(82, 17, 23, 60, QStringLiteral("Complemento:"), e("EMP_COMPLEMENTO"));
    par(38, 22, 17, 40, QStringLiteral("Telefone:"), e("EMP_TELEFONE_1"));
    // The company's e-mail, which the view carries.
    par(102, 22, 11, 77, QStringLiteral("Email:"), e("EMP_EMAIL"));
    cab.linha(0, 27, L, 27);
    cab.campo(0, 28, L, 5.5, [ven] { return QStringLiteral("Venda: ") + (ven->active() ? ven->value(QStringLiteral("VND_ID")).toString() : QString()); },
              grande, rp::Alinhamento::Centro);
    par(0, 34, 30, 30, QStringLiteral("Data de Cadastro:"), vd("VND_DATA_CADASTRO"));
    par(62, 34, 28, 30, QStringLiteral("Data de Entrega:"), vd("VND_DATA_ENTREGA"));
    par(124, 34, 30, 36, QStringLiteral("Data de Validade:"), vd("VND_DATA_VALIDADE"));
    par(0, 39, 15, 45, QStringLiteral("Número:"), v("VND_NUMERO"));
    par(62, 39, 33, 95, QStringLiteral("Número do Cliente:"), v("VND_NUMERO_CLIENTE"));
    cab.linha(0, 44, L, 44);
    cab.rotulo(0, 45, 40, 5, QStringLiteral("Cliente"), fonte(9, true));
    par(0, 50, 25, 165, QStringLiteral("Razão Social:"), v("NOME_CLIENTE"));
    par(0, 55, 27, 163, QStringLiteral("Nome Fantasia:"), v("PRT_FANTASIA"));
    par(0, 60, 17, 120, QStringLiteral("Endereço:"), v("PRT_LOGRADOURO"));
    par(140, 60, 15, 35, QStringLiteral("Número:"), v("PRT_NUMERO"));
    par(0, 65, 13, 60, QStringLiteral("Bairro:"), v("PRT_BAIRRO"));
    par(76, 65, 14, 70, QStringLiteral("Cidade:"), v("PRT_MUNICIPIO"));
    par(162, 65, 8, 20, QStringLiteral("UF:"), v("PRT_ESTADO"));
    par(0, 70, 9, 30, QStringLiteral("CEP:"), v("PRT_CEP"));
    par(42, 70, 24, 60, QStringLiteral("Complemento:"), v("PRT_COMPLEMENTO"));
    par(130, 70, 17, 43, QStringLiteral("Telefone:"), v("PRT_TELEFONE_1"));
    par(0, 75, 11, 179, QStringLiteral("Email:"), v("PRT_EMAIL"));
    cab.linha(0, 80, L, 80);
    // The PRR_ columns are aliases of the customer's own name, e-mail and telephone in kSqlVenda,
    // so this block repeats the customer's data.
    par(0, 81, 20, 170, QStringLiteral("Comprador:"), v("PRR_NOME"));
    par(0, 86, 11, 110, QStringLiteral("Email:"), v("PRR_EMAIL"));
    par(124, 86, 17, 49, QStringLiteral("Telefone:"), v("PRR_TELEFONE_1"));

    struct Col {
        double x, w;
        const char* titulo;
        rp::Alinhamento al;
    };
    // Each column starts where the one before ends, and the last closes at L: 167 + 23 = 190. The
    // table drives the titles and the vertical lines, but the item fields below repeat the
    // positions by hand, inset by 0.5: "Descrição" at 30 with width 62 becomes a memo at 30.5 with
    // width 61. Change both together.
    static const Col cols[] = {{0, 10, "Item", rp::Alinhamento::Centro},
                               {10, 20, "Código", rp::Alinhamento::Esquerda},
                               {30, 62, "Descrição", rp::Alinhamento::Esquerda},
                               {92, 14, "Unidade", rp::Alinhamento::Centro},
                               {106, 18, "Entrega", rp::Alinhamento::Centro},
                               {124, 20, "Quantidade", rp::Alinhamento::Direita},
                               {144, 23, "Unitário", rp::Alinhamento::Centro},
                               {167, 23, "Total", rp::Alinhamento::Centro}};
    // The title box runs from 92 to 98, the full height of the header band, so its lower edge
    // meets the first item row.
    cab.retangulo(0, 92, L, 6);
    for (const Col& c : cols) {
        cab.rotulo(c.x + 0.5, 93, c.w - 1, 4.5, QString::fromUtf8(c.titulo), rot, c.al);
        // The column at 0 needs no line of its own, as the box already draws the left edge; the
        // item rows do the same.
        if (c.x > 0)
            cab.linha(c.x, 92, c.x, 98);
    }

    // RLBand2: one line per item.
    DataSet* it = dm.cdsVendaItem.get();
    // Ties the detail band to the item data set, so that the closures on "it" read the item being
    // printed.
    Relatorio.registros(*it);
    rp::Banda& det = Relatorio.detalhe(5);
    det.nome = QStringLiteral("RLBand2");
    // Unlike e and v this has no test for an open data set, so use it only in bands printed for an
    // item.
    auto iv = [it](const char* c) { return [it, c] { return it->value(QLatin1String(c)).toString(); }; };
    det.campo(0.5, 0.5, 9, 4, iv("VNI_ITEM"), val, rp::Alinhamento::Centro);
    det.campo(10.5, 0.5, 19, 4, iv("PTR_CODIGO_INTERNO"), val);
    rp::Elemento& desc = det.memo(30.5, 0.5, 61, 4, QString(), val, true);
    desc.nome = QStringLiteral("PTR_DESCRICAO");
    desc.valor = iv("PTR_DESCRICAO");
    det.campo(92.5, 0.5, 13, 4, iv("PTR_ID_UNIDADE_PRODUTO"), val, rp::Alinhamento::Centro);
    det.campo(106.5, 0.5, 17, 4, [it] { return dataBr(it->value(QStringLiteral("VNI_DATA_ENTREGA"))); }, val,
              rp::Alinhamento::Centro);
    // The quantity is shown with 4 decimals, where money uses 2. A null quantity arrives from the
    // query as 0.
    det.campo(124.5, 0.5, 19, 4, [it] {
        return zel::texto::TextoNumero(it->value(QStringLiteral("VNI_QUANTIDADE")).toDouble(), 4);
    }, val, rp::Alinhamento::Direita);
    // UNITARIO is derived from the total and is not the stored unit price. For 2 units at 50.00
    // the base is 100; with a discount of 5 and IPI of 10% the total is 100 - 5 + 10 = 105 and the
    // unit value 52.50. The percentages apply to the base before the discount.
    det.campo(144.5, 0.5, 22, 4, [it] { return dinheiro(it->value(QStringLiteral("UNITARIO"))); }, val, rp::Alinhamento::Centro);
    det.campo(167.5, 0.5, 22, 4, [it] { return dinheiro(it->value(QStringLiteral("TOTAL"))); }, val, rp::Alinhamento::Centro);
    det.retangulo(0, 0, L, 5).acompanhaBanda = true;
    for (const Col& c : cols)
        if (c.x > 0)
            det.linha(c.x, 0, c.x, 5).acompanhaBanda = true;

    // bndItemGrade and bndItemObservacao: shown per item when it has them.
    rp::Banda& grade = det.filha(5);
    grade.nome = QStringLiteral("bndItemGrade");
    grade.rotulo(10.5, 0.5, 14, 4, QStringLiteral("Grade:"), rot);
    rp::Elemento& g = grade.memo(25, 0.5, 164, 4, QString(), val, true);
    g.valor = iv("GRADE");
    rp::Banda& obs = det.filha(5);
    obs.nome = QStringLiteral("bndItemObservacao");
    obs.rotulo(10.5, 0.5, 22, 4, QStringLiteral("Observação:"), rot);
    rp::Elemento& o = obs.memo(33, 0.5, 156, 4, QString(), val, true);
    o.valor = iv("VNI_OBSERVACAO");
    // Decided by the product's flag and not by the text, so a flagged product prints the "Grade:"
    // label even if its description is empty.
    grade.aoImprimir = [it](rp::Banda&, bool& imprimir) {
        imprimir = it->value(QStringLiteral("PTR_UTILIZAR_GRADE")).toString() == QLatin1String("S");
    };
    // The text is not trimmed for this test; null and empty text both hide the band.
    obs.aoImprimir = [it](rp::Banda&, bool& imprimir) {
        imprimir = !it->value(QStringLiteral("VNI_OBSERVACAO")).toString().isEmpty();
    };

    // RLBand3: the totals and the order's terms.
    rp::Banda& res = Relatorio.resumo(40);
    res.nome = QStringLiteral("RLBand3");
    const rp::Fonte tot = fonte(8, true);
    // With the items closed the amount is a real 0.0 and not null, so dinheiro writes a zero after
    // "R$ " where null would leave it blank.
    auto soma = [it](const char* c) {
        return [it, c] { return QStringLiteral("R$ ") + dinheiro(it->active() ? it->sum(QLatin1String(c)) : 0.0); };
    };
    // Only the total adds up: a sum of unit prices of different products means nothing.
    res.campo(167.5, 1, 22, 4.5, soma("TOTAL"), tot, rp::Alinhamento::Centro);
    // The value takes the rest of the line: a label of 18 leaves 172 for the salesperson's name.
    // These closures read the sale, not the items, although the band closes the item list.
    auto rpar = [&](double y, double wr, const QString& r, std::function<QString()> f) {
        res.rotulo(0, y, wr, 4, r, rot);
        res.campo(wr, y, L - wr, 4, std::move(f), val);
    };
    rpar(8, 18, QStringLiteral("Vendedor:"), v("FUN_NOME"));
    rpar(13, 28, QStringLiteral("Transportadora:"), v("NOME_TRANSPORTADORA"));
    rpar(18, 24, QStringLiteral("Tipo de Frete:"), v("VND_TIPO_FRETE"));
    rpar(23, 40, QStringLiteral("Condição de Pagamento: "), v("CDP_DESCRICAO"));
    res.rotulo(0, 28, 22, 4, QStringLiteral("Observação:"), rot);
    rp::Elemento& ob = res.memo(22, 28, L - 22, 4, QString(), val, true);
    ob.valor = v("VND_OBSERVACAO");

    // RLBand4: footer of every page.
    rp::Banda& pe = Relatorio.rodapePagina(6);
    pe.nome = QStringLiteral("RLBand4");
    pe.linha(0, 0.5, L, 0.5);
    // A closure, so the time is that of the rendering and not of the form's construction.
    pe.campo(0, 1.5, 80, 4, [] { return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")); }, val);
    pe.sistema(L - 30, 1.5, 30, 4, QStringLiteral("{pagina}/{paginas}"), val, rp::Alinhamento::Direita);
}

void TfrmRelatorioImpressaoVenda::RelatorioBeforePrint()
{
    // Relies on the header being the first band of the report, as Montar creates it first. If
    // another band came before it, "Imagem" would not be found in the band searched here.
    rp::Elemento* img = Relatorio.bandas().front()->elemento(QStringLiteral("Imagem"));
    const QString logo = DMRelatorioComercial().cdsEmpresa->active()
                             ? DMRelatorioComercial().cdsEmpresa->value(QStringLiteral("caminho_logo")).toString().trimmed()
                             : QString();
    // Without a logo set the order prints without one; a path that names no picture stops it.
    img->imagem = logo.isEmpty() ? QImage() : rp::imagemDeArquivo(logo);
}

// Renders whatever sale is open in the shared module; it loads nothing but the logo. Callers open
// the sale and its items beforehand.
rp::Documento TfrmRelatorioImpressaoVenda::Documento()
{
    RelatorioBeforePrint();
    return rp::renderiza(Relatorio);
}

// Closing before setting the parameter and opening again makes the query run for the new sale. The
// company is reloaded too, so changes to its data or logo path show in the next print. The data
// sets are shared, so this also replaces the sale seen by other forms.
void TfrmRelatorioImpressaoVenda::AbrirVenda(int Codigo)
{
    TDMRelatorioComercial& dm = DMRelatorioComercial();
    dm.cdsEmpresa->close();
    dm.cdsEmpresa->open();
    dm.cdsVenda->close();
    dm.cdsVenda->setParam(QStringLiteral("VND_ID"), Codigo);
    dm.cdsVenda->open();
}

// Kept apart from AbrirVenda so that Executar can test the sale's e-mail data before the items,
// and their grid lookups, are loaded.
void TfrmRelatorioImpressaoVenda::AbrirItens(int Codigo)
{
    TDMRelatorioComercial& dm = DMRelatorioComercial();
    dm.cdsVendaItem->close();
    dm.cdsVendaItem->setParam(QStringLiteral("VNI_VND_ID"), Codigo);
    dm.cdsVendaItem->open();
}

// The self-contained way to get a document: it loads the sale and the items and then renders them.
rp::Documento TfrmRelatorioImpressaoVenda::Documento(int Codigo)
{
    AbrirVenda(Codigo);
    AbrirItens(Codigo);
    return Documento();
}

// Imprimir chooses between preview (true) and e-mail (false). The e-mail path may stop with a
// warning before the items are read; the preview path throws when no preview output is installed.
void TfrmRelatorioImpressaoVenda::Executar(int Codigo, bool Imprimir, QWidget* pai)
{
    TDMRelatorioComercial& dm = DMRelatorioComercial();
    DataSet parametros;
    parametros.setSql(QStringLiteral("SELECT * FROM PARAMETRO_VENDA ORDER BY PVN_ID"));
    parametros.open();
    // Reads the first parameter row, the one with the lowest PVN_ID. Without a row each setting is
    // empty text, which for the folder leads to the warning below.
    auto p = [&](const char* c) {
        return parametros.isEmpty() ? QString() : parametros.value(QLatin1String(c)).toString();
    };

    AbrirVenda(Codigo);

    QString email, copia;
    if (!Imprimir) {
        auto& dlg = zel::ui::Dialogs::instance();
        // A code that finds no sale also leaves the address empty and so ends in the same warning
        // as a customer without e-mail.
        email = dm.cdsVenda->isEmpty() ? QString() : dm.cdsVenda->value(QStringLiteral("PRT_EMAIL")).toString().trimmed();
        copia = dm.cdsVenda->isEmpty() ? QString() : dm.cdsVenda->value(QStringLiteral("email_comercial")).toString().trimmed();
        if (email.isEmpty()) {
            dlg.warning(QStringLiteral("Não existe email cadastrado no cliente. Favor verificar."));
            return;
        }
        if (p("PVN_EMAIL_CAMINHO_SALVAR").isEmpty()) {
            dlg.warning(QStringLiteral("O caminho para salvar o PDF do orçamento está em branco. Favor preencher em: "
                                       "Configuração/Orçamento/Email/Caminho. Favor verificar."));
            return;
        }
    }

    // Needed by both paths from here on: the preview renders at once, and the PDF is rendered from
    // the callback given to EnviarEmail.
    AbrirItens(Codigo);

    if (Imprimir) {
        // The preview is a replaceable function held by the base form; it may be unset, and
        // calling an empty std::function would throw a less telling error.
        auto& saida = TfrmRelatorioBase::SaidaVisualizacao();
        if (!saida)
            throw rp::ErroRelatorio(QStringLiteral("Visualização de relatórios não disponível."));
        saida(Documento(), pai);
        return;
    }

    // Holds one address or none. The business e-mail is optional, unlike the customer's main one;
    // when it is missing, EnviarEmail gets a null pointer instead of an empty list.
    const QStringList copias = copia.isEmpty() ? QStringList() : QStringList{copia};
    const QString senhaCifrada = p("PVN_EMAIL_PASSWORD");
    const QString senha = senhaCifrada.isEmpty() ? QString() : TUtil::Codifica(QStringLiteral("D"), senhaCifrada);
    // The code is padded with zeros to 8 digits: 123 gives "Venda/Pedido: 00000123". Longer codes
    // are not cut.
    const QString assunto = QStringLiteral("Venda/Pedido: ") + QStringLiteral("%1").arg(Codigo, 8, 10, QLatin1Char('0'));
    // The body template is filled from the sale row that is open now, so the sale must not be
    // closed before this point.
    const QString corpo = TUtil::SubstituirTextoVenda(p("PVN_EMAIL_CORPO"), *dm.cdsVenda);
    // The folder is the configured one; a missing final separator still puts the file inside it.
    QString pasta = p("PVN_EMAIL_CAMINHO_SALVAR");
    // Either kind of separator counts as final: "C:/pdf" becomes "C:/pdf/", while a path already
    // ending in "\" stays as it is. The check above has ruled out an empty folder, which would
    // otherwise turn into "/".
    if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    // A switch is on only for exactly "S"; empty text, a missing row or a lower-case "s" count as
    // off.
    auto sim = [&](const char* c) { return p(c) == QLatin1String("S"); };
    // The PDF is written when EnviarEmail calls back with the file path, and rendering then reads
    // the shared data sets, so they must still hold this sale. A port that is empty or not a
    // number is passed as 0.
    TUtil::EnviarEmail(QString::number(Codigo), email, assunto, corpo, pasta,
                       [this](const QString& arquivo) { rp::salvaPdf(Documento(), arquivo); }, tePadrao,
                       p("PVN_EMAIL_HOST"), p("PVN_EMAIL_USERNAME"), senha, p("PVN_EMAIL_PORT").toInt(),
                       sim("PVN_EMAIL_IS_HTML"), sim("PVN_EMAIL_READ_CONFIRMATION"), sim("PVN_EMAIL_SSL"),
                       sim("PVN_EMAIL_TSL"), copias.isEmpty() ? nullptr : &copias);
}

} // namespace relatorios
