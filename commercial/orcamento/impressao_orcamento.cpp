#include "commercial/orcamento/impressao_orcamento.h"

#include "commercial/relatorio_comercial.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

using zel::db::DataSet;
using namespace zel::report;

namespace orcamento {

Documento ImpressaoOrcamento(int idOrcamento, bool mini)
{
    // The customer's address line is the one its end_nfe selects (the second when it says 2).
    DataSet o;
    o.setSql(QStringLiteral(
        "SELECT o.*, v.nome AS nome_vendedor, c.nome AS nome_cliente, c.telefone1, c.email1, "
        "CASE WHEN c.end_nfe = '2' THEN CONCAT_WS(', ', c.endereco2, c.numero2, c.bairro2, "
        "CONCAT(c2.nome, '-', u2.uf)) ELSE CONCAT_WS(', ', c.endereco1, c.numero1, c.bairro1, "
        "CONCAT(c1.nome, '-', u1.uf)) END AS end_cliente "
        "FROM orcamento_estoque o LEFT JOIN clientes_fornecedores_colaboradores v ON v.id = o.id_vendedor "
        "LEFT JOIN clientes_fornecedores_colaboradores c ON c.id = o.id_cliente "
        "LEFT JOIN cidades c1 ON c1.id = c.id_cidade1 LEFT JOIN estados u1 ON u1.id = c1.id_estado "
        "LEFT JOIN cidades c2 ON c2.id = c.id_cidade2 LEFT JOIN estados u2 ON u2.id = c2.id_estado "
        "WHERE o.id_orcamento = :id"));
    o.setParam(QStringLiteral("id"), idOrcamento);
    o.open();
    if (o.isEmpty())
        throw ErroRelatorio(QStringLiteral("Orçamento não encontrado."));
    DataSet itens;
    itens.setSql(QStringLiteral("SELECT i.*, m.codigo, m.nome AS nome_produto, m.uni_medida FROM orcamento_estoque_itens i "
                                "LEFT JOIN materia_prima m ON m.id = i.id_produto WHERE i.id_orcamento = :id ORDER BY i.id"));
    itens.setParam(QStringLiteral("id"), idOrcamento);
    itens.open();

    Relatorio r;
    r.info.titulo = QStringLiteral("Orçamento %1").arg(idOrcamento);
    if (mini) {
        // The short layout: half an A4 page wide enough for a counter printer.
        r.pagina.largura = 148;
        r.pagina.altura = 210;
        r.pagina.margemEsquerda = r.pagina.margemDireita = 6;
    }
    const double w = r.pagina.largura - r.pagina.margemEsquerda - r.pagina.margemDireita;
    const comercial::DadosEmpresa e = comercial::LerEmpresa();
    auto& cabeca = r.cabecalhoPagina(mini ? 16 : 20);
    cabeca.rotulo(0, 0, w * 0.65, 7, e.nome, Fonte{QStringLiteral("Arial"), mini ? 10.0 : 13.0, true});
    cabeca.rotulo(0, 6.5, w * 0.65, 4, QStringLiteral("CNPJ:") + e.cnpj + QStringLiteral("   Fone ") + e.telefone,
                  Fonte{QStringLiteral("Arial"), 7.5});
    cabeca.rotulo(0, 10.5, w * 0.65, 4, e.endereco, Fonte{QStringLiteral("Arial"), 7.5});
    cabeca.rotulo(w * 0.65, 1, w * 0.35, 8, QStringLiteral("Orçamento"), Fonte{QStringLiteral("Arial"), mini ? 11.0 : 14.0, true},
                  Alinhamento::Direita);
    cabeca.rotulo(w * 0.65, 8, w * 0.35, 5, QStringLiteral("Nº %1").arg(idOrcamento), Fonte{QStringLiteral("Arial"), 9, true},
                  Alinhamento::Direita);
    cabeca.linha(0, mini ? 15 : 18.5, w, mini ? 15 : 18.5, Caneta{0.4});

    auto data = [](const QVariant& v) { return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    const Fonte rot{QStringLiteral("Arial"), 7, true};
    const Fonte val{QStringLiteral("Arial"), mini ? 8.0 : 9.0};
    auto& t = r.titulo(mini ? 22 : 33);
    auto campo = [&](double x, double y, double largura, const QString& rotulo, const QString& texto) {
        t.rotulo(x, y, largura, 3.5, rotulo, rot);
        t.rotulo(x, y + 3.5, largura, 4.5, texto, val);
    };
    campo(0, 1, w * 0.6, QStringLiteral("Cliente"), o.value(QStringLiteral("nome_cliente")).toString());
    campo(w * 0.62, 1, w * 0.18, QStringLiteral("Data"), data(o.value(QStringLiteral("data_orcamento"))));
    campo(w * 0.82, 1, w * 0.18, QStringLiteral("Validade"), data(o.value(QStringLiteral("validade_orcamento"))));
    campo(0, 10, w * 0.3, QStringLiteral("Telefone"), o.value(QStringLiteral("telefone1")).toString());
    campo(w * 0.32, 10, w * 0.4, QStringLiteral("E-mail"), o.value(QStringLiteral("email1")).toString());
    campo(w * 0.74, 10, w * 0.26, QStringLiteral("Status"), o.value(QStringLiteral("status_orcamento")).toString());
    if (!mini) {
        campo(0, 19, w * 0.6, QStringLiteral("Endereço"), o.value(QStringLiteral("end_cliente")).toString());
        campo(w * 0.62, 19, w * 0.38, QStringLiteral("Vendedor"), o.value(QStringLiteral("nome_vendedor")).toString());
    }

    auto& cab = r.cabecalhoColunas(6);
    cab.retangulo(0, 0, w, 6, Caneta{0.1}, QColor(230, 230, 230));
    struct Col {
        double x, w;
        const char* titulo;
        const char* campo;
        int casas;
        Alinhamento al;
    };
    const double k = w / 190.0;
    const Col cols[] = {{1, 22, "Código", "codigo", -1, Alinhamento::Esquerda},
                        {23, 92, "Produto", "nome_produto", -1, Alinhamento::Esquerda},
                        {115, 22, "Quantidade", "quantidade", 2, Alinhamento::Direita},
                        {137, 25, "Valor Unit.", "valor_unitario", 2, Alinhamento::Direita},
                        {162, 27, "Total", "total_produto", 2, Alinhamento::Direita}};
    const Fonte fc{QStringLiteral("Arial"), mini ? 7.0 : 8.0, true};
    const Fonte fd{QStringLiteral("Arial"), mini ? 7.0 : 8.0};
    for (const auto& c : cols)
        cab.rotulo(c.x * k, 1, c.w * k, 4.5, QString::fromUtf8(c.titulo), fc, c.al);
    auto& det = r.detalhe(5);
    for (const auto& c : cols)
        det.campo(c.x * k, 0.5, c.w * k, 4.5, QLatin1String(c.campo), fd, c.al).casasDecimais = c.casas;
    r.registros(itens);

    auto& res = r.resumo(mini ? 22 : 62);
    res.linha(0, 1, w, 1);
    auto total = [&](double y, const QString& rotulo, const char* campoTotal, bool negrito) {
        res.rotulo(w * 0.5, y, w * 0.3, 5, rotulo, Fonte{QStringLiteral("Arial"), 9, negrito}, Alinhamento::Direita);
        res.rotulo(w * 0.8, y, w * 0.2, 5, comercial::Dinheiro(o.value(QLatin1String(campoTotal)).toDouble()),
                   Fonte{QStringLiteral("Arial"), 9, negrito}, Alinhamento::Direita);
    };
    total(2, QStringLiteral("Total dos Produtos:"), "total_produto", false);
    total(7, QStringLiteral("Desconto:"), "desconto_orcamento", false);
    total(12, QStringLiteral("Acréscimo:"), "acrescimo_orcamento", false);
    total(17, QStringLiteral("Total do Orçamento:"), "total_orcamento", true);
    if (!mini) {
        double y = 24;
        for (auto [rotulo, c] : {std::pair{"Prazo de Entrega", "prazo_entrega"}}) {
            res.rotulo(0, y, 40, 4, QString::fromUtf8(rotulo), rot);
            res.rotulo(40, y, 60, 4, data(o.value(QLatin1String(c))), val);
        }
        y += 5;
        for (auto [rotulo, c] : {std::pair{"Frete", "frete"}, std::pair{"Pagamento", "pagamento"},
                                 std::pair{"Garantia", "garantia"}, std::pair{"Informação", "informacao"},
                                 std::pair{"Observação", "obs_orcamento"}}) {
            res.rotulo(0, y, 40, 4, QString::fromUtf8(rotulo), rot);
            res.rotulo(40, y, w - 40, 4, o.value(QLatin1String(c)).toString(), val);
            y += 5.5;
        }
    }
    comercial::RodapePaginas(r);
    return renderiza(r);
}

} // namespace orcamento
