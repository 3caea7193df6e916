/*
 * Lays out one sales order as a report and prepares the e-mail that goes with it. Both tasks read
 * the order through the same joined query by its id. The print first copies the items into maps
 * and adds up their total, then defines title, column headings, detail, summary and page footer,
 * and renders last. A function installed through ImpressaoVendaRelatorio replaces that whole
 * print. The e-mail part only returns addresses, texts and a file path; it does not call the
 * print.
 */
#include "commercial/pedido/impressao_venda.h"

#include "app/config/codifica.h"
#include "app/util_email.h"
#include "commercial/pedido/dm_manutencao_comercial.h"
#include "commercial/relatorio_comercial.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <memory>

using zel::db::DataSet;
using namespace zel::report;

namespace pedido {

namespace {

// The customer is reached by two inner joins, so an order whose customer is missing from either
// table comes back empty, just like an unknown id; callers must test isEmpty. Seller, carrier,
// payment condition and classification use left joins and may be null without losing the order.
std::unique_ptr<DataSet> venda(int codigo)
{
    auto ds = std::make_unique<DataSet>();
    ds->setSql(QStringLiteral(
        "SELECT v.*, c.PRT_NOME AS NOME_CLIENTE, c.PRT_CNPJ, c.PRT_CPF, c.PRT_IE, c.PRT_LOGRADOURO, c.PRT_NUMERO, "
        "c.PRT_BAIRRO, c.PRT_MUNICIPIO, c.PRT_ESTADO, c.PRT_EMAIL, c.PRT_TELEFONE_1, cf.email_comercial, "
        "f.PRT_NOME AS FUN_NOME, t.nome AS NOME_TRANSPORTADORA, cp.CDP_DESCRICAO, cl.CLO_DESCRICAO, "
        "'' AS PRR_NOME, '' AS PRR_TELEFONE_1, '' AS PRR_EMAIL "
        "FROM VENDA v INNER JOIN PARTICIPANTE c ON c.PRT_ID = v.VND_PRT_CLIENTE_ID "
        "INNER JOIN clientes_fornecedores_colaboradores cf ON cf.id = v.VND_PRT_CLIENTE_ID "
        "LEFT JOIN PARTICIPANTE f ON f.PRT_ID = v.VND_FUN_ID "
        "LEFT JOIN transportadoras t ON t.codigo = v.VND_PRT_TRANSPORTADORA_ID "
        "LEFT JOIN CONDICAO_PAGAMENTO cp ON cp.CDP_ID = v.VND_CDP_ID "
        "LEFT JOIN CLASSIFICACAO_ORC_VENDA cl ON cl.CLO_ID = v.VND_CLO_ID WHERE v.VND_ID = :id"));
    ds->setParam(QStringLiteral("id"), codigo);
    ds->open();
    return ds;
}

// A null or invalid date prints as blank; 5 March 2024 prints as 05/03/2024.
QString data(const QVariant& v)
{
    return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

std::function<Documento(int)>& ImpressaoVendaRelatorio()
{
    // The static lives inside the function, so it exists from the first call whatever the start-up
    // order of other units. The reference returned lets a caller assign to it, and it stays empty
    // until someone does.
    static std::function<Documento(int)> f;
    return f;
}

Documento ImpressaoVenda(int codigo)
{
    // The installed print receives just the id, and its result is returned unchanged; the check
    // for an unknown order below does not run for it.
    if (ImpressaoVendaRelatorio())
        return ImpressaoVendaRelatorio()(codigo);
    auto v = venda(codigo);
    if (v->isEmpty())
        throw ErroRelatorio(QStringLiteral("Pedido não encontrado."));
    DataSet itens;
    // The inner join leaves an item without a matching product out of both the printed lines and
    // the total.
    itens.setSql(QStringLiteral("SELECT vi.*, m.codigo, m.nome, m.uni_medida FROM VENDA_ITEM vi "
                                "INNER JOIN MATERIA_PRIMA m ON m.id = vi.VNI_PTR_ID WHERE vi.VNI_VND_ID = :id "
                                "ORDER BY vi.VNI_ITEM"));
    itens.setParam(QStringLiteral("id"), codigo);
    itens.open();
    QList<QVariantMap> linhas;
    double total = 0;
    for (int i = 0; i < itens.recordCount(); ++i) {
        QVariantMap l;
        // The keys are the column names that the cols table below refers to. A column added there
        // also needs its field copied here.
        for (const char* c : {"VNI_ITEM", "codigo", "nome", "uni_medida", "VNI_QUANTIDADE", "VNI_VALOR_UNITARIO",
                              "VNI_DESCONTO", "VNI_TOTAL_ITEM", "VNI_OBSERVACAO"})
            l[QLatin1String(c)] = itens.valueAt(i, QLatin1String(c));
        const QString grade = DMManutencaoComercial().GetVendaItemGradeDescricao(itens.valueAt(i, QStringLiteral("VNI_ID")).toInt());
        QString obs = itens.valueAt(i, QStringLiteral("VNI_OBSERVACAO")).toString().trimmed();
        // Note and grid text share one line: "Azul" and "P 2" give "Azul | P 2", and either one
        // alone prints without the bar. When both are empty, detalhe is empty too, which later
        // suppresses the extra line.
        if (!grade.isEmpty())
            obs = obs.isEmpty() ? grade : obs + QStringLiteral(" | ") + grade;
        l[QStringLiteral("detalhe")] = obs;
        // Sums the stored item totals instead of recomputing them from price and quantity, so the
        // printed total agrees with the Total column.
        total += itens.valueAt(i, QStringLiteral("VNI_TOTAL_ITEM")).toDouble();
        linhas << l;
    }

    Relatorio r;
    r.info.titulo = QStringLiteral("Pedido de Venda ") + v->value(QStringLiteral("VND_NUMERO")).toString();
    comercial::CabecalhoEmpresa(r, QStringLiteral("Pedido de Venda"));
    const Fonte rot{QStringLiteral("Arial"), 7.5, true};
    const Fonte val{QStringLiteral("Arial"), 9};
    auto& t = r.titulo(46);
    t.retangulo(0, 1, 190, 44);
    // Draws a caption 3.5 high with its text 5 high beneath, 8.5 in all. The rows at y 2, 12, 22
    // and 32 are therefore 1.5 apart, and the last ends at 40.5, inside the frame that ends at 45.
    auto campo = [&](double x, double y, double w, const QString& rotulo, const QString& texto) {
        t.rotulo(x, y, w, 3.5, rotulo, rot);
        t.rotulo(x, y + 3.5, w, 5, texto, val);
    };
    // The CNPJ wins when present; the CPF is used only if the CNPJ is empty or null.
    const QString doc = v->value(QStringLiteral("PRT_CNPJ")).toString().isEmpty() ? v->value(QStringLiteral("PRT_CPF")).toString()
                                                                                  : v->value(QStringLiteral("PRT_CNPJ")).toString();
    campo(2, 2, 30, QStringLiteral("Número"), v->value(QStringLiteral("VND_NUMERO")).toString());
    campo(34, 2, 30, QStringLiteral("Data"), data(v->value(QStringLiteral("VND_DATA_CADASTRO"))));
    campo(66, 2, 30, QStringLiteral("Entrega"), data(v->value(QStringLiteral("VND_DATA_ENTREGA"))));
    campo(98, 2, 30, QStringLiteral("Validade"), data(v->value(QStringLiteral("VND_DATA_VALIDADE"))));
    campo(130, 2, 58, QStringLiteral("O.C. do Cliente"), v->value(QStringLiteral("VND_NUMERO_CLIENTE")).toString());
    campo(2, 12, 120, QStringLiteral("Cliente"), v->value(QStringLiteral("NOME_CLIENTE")).toString());
    campo(130, 12, 58, QStringLiteral("CNPJ/CPF"), doc);
    // Town and state form one part, so the result reads like "Rua A, 10, Centro, Campinas-SP".
    const QString endereco = QStringList{v->value(QStringLiteral("PRT_LOGRADOURO")).toString(),
                                         v->value(QStringLiteral("PRT_NUMERO")).toString(),
                                         v->value(QStringLiteral("PRT_BAIRRO")).toString(),
                                         v->value(QStringLiteral("PRT_MUNICIPIO")).toString() + QLatin1Char('-') +
                                             v->value(QStringLiteral("PRT_ESTADO")).toString()}
                                 .join(QStringLiteral(", "));
    campo(2, 22, 120, QStringLiteral("Endereço"), endereco);
    campo(130, 22, 58, QStringLiteral("Telefone"), v->value(QStringLiteral("PRT_TELEFONE_1")).toString());
    campo(2, 32, 60, QStringLiteral("Vendedor"), v->value(QStringLiteral("FUN_NOME")).toString());
    campo(64, 32, 60, QStringLiteral("Condição de Pagamento"), v->value(QStringLiteral("CDP_DESCRICAO")).toString());
    campo(126, 32, 62, QStringLiteral("Frete"),
          TDMManutencaoComercial::DescricaoTipoFrete(v->value(QStringLiteral("VND_TIPO_FRETE")).toInt()));

    auto& cab = r.cabecalhoColunas(6);
    cab.retangulo(0, 0, 190, 6, Caneta{0.1}, QColor(230, 230, 230));
    struct Col {
        double x, w;
        const char* titulo;
        const char* campo;
        int casas;
        Alinhamento al;
    };
    // Each column starts where the previous one ends: 1+9=10, 10+22=32, and so on to 167+22=189,
    // inside the 190 wide frame. Widening one means shifting all those after it. Text columns
    // carry -1 decimals, quantities 4 and money 2.
    const Col cols[] = {{1, 9, "Item", "VNI_ITEM", -1, Alinhamento::Esquerda},
                        {10, 22, "Código", "codigo", -1, Alinhamento::Esquerda},
                        {32, 70, "Produto", "nome", -1, Alinhamento::Esquerda},
                        {102, 9, "Un.", "uni_medida", -1, Alinhamento::Esquerda},
                        {111, 20, "Quantidade", "VNI_QUANTIDADE", 4, Alinhamento::Direita},
                        {131, 20, "Valor Unit.", "VNI_VALOR_UNITARIO", 2, Alinhamento::Direita},
                        {151, 16, "Desconto", "VNI_DESCONTO", 2, Alinhamento::Direita},
                        {167, 22, "Total", "VNI_TOTAL_ITEM", 2, Alinhamento::Direita}};
    const Fonte fc{QStringLiteral("Arial"), 8, true};
    const Fonte fd{QStringLiteral("Arial"), 8};
    // Captions contain accents and need fromUtf8; the field names used in the next loop are plain
    // ASCII, so QLatin1String is enough there. Both loops take x and width from the same table,
    // which keeps values under their headings.
    for (const auto& c : cols)
        cab.rotulo(c.x, 1, c.w, 4.5, QString::fromUtf8(c.titulo), fc, c.al);
    auto& det = r.detalhe(5);
    for (const auto& c : cols) {
        auto& e = det.campo(c.x, 0.5, c.w, 4.5, QLatin1String(c.campo), fd, c.al);
        e.casasDecimais = c.casas;
    }
    // The child line starts under the product column at 32 and runs to 189, the right edge of the
    // last column.
    auto& obs = det.filha(4);
    obs.campo(32, 0, 157, 4, QStringLiteral("detalhe"), Fonte{QStringLiteral("Arial"), 7, false, true});
    // Evaluated during rendering for each item, so that items without note or grid text take no
    // extra line. It holds r by reference, which is valid because renderiza is called before r
    // goes out of scope.
    obs.aoImprimir = [&r](Banda&, bool& imprimir) {
        imprimir = !r.valorCampo(QStringLiteral("detalhe")).toString().isEmpty();
    };
    r.registros(linhas);

    auto& res = r.resumo(26);
    res.linha(0, 1, 190, 1);
    res.rotulo(120, 2, 45, 5, QStringLiteral("Total do Pedido:"), Fonte{QStringLiteral("Arial"), 10, true},
               Alinhamento::Direita);
    res.rotulo(166, 2, 23, 5, QStringLiteral("R$ ") + comercial::Dinheiro(total), Fonte{QStringLiteral("Arial"), 10, true},
               Alinhamento::Direita);
    res.rotulo(0, 9, 30, 4, QStringLiteral("Observação"), rot);
    // The note box runs from 13 to 25 in a summary 26 high; making it taller means raising the
    // band height as well.
    res.memo(0, 13, 190, 12, v->value(QStringLiteral("VND_OBSERVACAO")).toString(), val);
    comercial::RodapePaginas(r);
    return renderiza(r);
}

// Checks the customer's address first and the PDF folder second, and stops at the first one
// missing. The user has already seen the warning when SilentAbort is thrown, so a caller needs no
// message of its own.
EmailVenda PrepararEmailVenda(int codigo)
{
    auto v = venda(codigo);
    auto& dlg = zel::ui::Dialogs::instance();
    // An order that is not found yields an empty address and so ends in the same warning as a
    // customer without e-mail.
    const QString email = v->isEmpty() ? QString() : v->value(QStringLiteral("PRT_EMAIL")).toString().trimmed();
    if (email.isEmpty()) {
        dlg.warning(QStringLiteral("Não existe email cadastrado no cliente. Favor verificar."));
        throw zel::ui::SilentAbort();
    }
    DataSet par;
    par.setSql(QStringLiteral("SELECT * FROM PARAMETRO_VENDA ORDER BY PVN_ID LIMIT 1"));
    par.open();
    const QString pasta = par.isEmpty() ? QString() : par.value(QStringLiteral("PVN_EMAIL_CAMINHO_SALVAR")).toString().trimmed();
    if (pasta.isEmpty()) {
        dlg.warning(QStringLiteral("O caminho para salvar o PDF do orçamento está em branco. Favor preencher em: "
                                   "Configuração/Orçamento/Email/Caminho. Favor verificar."));
        throw zel::ui::SilentAbort();
    }
    EmailVenda e;
    e.destinatario = email;
    e.copiaOculta = v->value(QStringLiteral("email_comercial")).toString().trimmed();
    // Order 1234 gives "Venda/Pedido: 00001234". Eight is a minimum width, so a longer id is not
    // cut.
    e.assunto = QStringLiteral("Venda/Pedido: ") + QStringLiteral("%1").arg(codigo, 8, 10, QLatin1Char('0'));
    e.corpo = TUtil::SubstituirTextoVenda(par.value(QStringLiteral("PVN_EMAIL_CORPO")).toString(), *v);
    // The file name uses the unpadded id, such as 1234.pdf, so the same order gets the same path
    // each time.
    e.arquivoPdf = QDir(pasta).filePath(QString::number(codigo) + QStringLiteral(".pdf"));
    return e;
}

} // namespace pedido
