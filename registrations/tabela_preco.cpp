#include "registrations/tabela_preco.h"

#include "app/formatacao.h"
#include "platform/db/connection.h"
#include "platform/report/relatorio.h"

#include <QLocale>
#include <QRegularExpression>

using zel::db::DataSet;
using zel::db::Query;
namespace rpt = zel::report;

namespace tabela_preco {

namespace {

const QLocale& br()
{
    static const QLocale l = [] {
        QLocale b(QLocale::Portuguese, QLocale::Brazil);
        // The boxes take no thousands points: "1.5" is not a number here.
        b.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        return b;
    }();
    return l;
}

// A stored decimal to two places, halves to even, from its decimal digits (the binary double of
// 2.675 lies below the half and would round down).
double DuasCasasParaPar(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    const QString t = v.typeId() == QMetaType::QString ? v.toString().trimmed() : QString::number(v.toDouble(), 'g', 15);
    static const QRegularExpression decimal(QStringLiteral("^(-?)(\\d+)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = decimal.match(t);
    if (!m.hasMatch() || m.captured(2).size() > 15)
        return ArredondarCasas(v.toDouble(), 2);
    const QString frac = m.captured(3);
    qint64 centavos = m.captured(2).toLongLong() * 100 + frac.left(2).leftJustified(2, QLatin1Char('0')).toLongLong();
    const QString resto = frac.mid(2);
    if (!resto.isEmpty() && resto.front() >= QLatin1Char('5')) {
        const bool metade = resto.front() == QLatin1Char('5') && resto.mid(1).count(QLatin1Char('0')) == resto.size() - 1;
        if (!metade || centavos % 2 != 0)
            ++centavos;
    }
    const double r = double(centavos) / 100.0;
    return m.captured(1).isEmpty() ? r : -r;
}

} // namespace

QString ValidarComposicao(int idTabela, int idProduto)
{
    QString s;
    if (idTabela <= 0)
        s += QStringLiteral("Tabela Preço, ");
    if (idProduto <= 0)
        s += QStringLiteral("Produto,");
    return s;
}

double LerNumero(const QString& texto)
{
    bool ok = false;
    const double v = br().toDouble(texto.trimmed(), &ok);
    return ok ? v : 0.0;
}

QString TextoNumero(double valor)
{
    if (valor == 0)   // never "-0"
        return QStringLiteral("0");
    return br().toString(valor, 'g', 15);
}

std::optional<UltimaNota> BuscarUltimaNF(int idProduto)
{
    Query q(QStringLiteral(
        "SELECT i.NFI_VUNCOM, i.NFI_VDESC, i.NFI_ICMS_VICMS, i.NFI_ICMS_VICMSST, i.NFI_IPI_VIPI, i.NFI_VOUTRO, "
        "i.NFI_PIS_VPIS, i.NFI_COFINS_VCOFINS, i.NFI_VFRETE "
        "FROM NOTA_FISCAL_ITEM i "
        "WHERE i.NFI_PRD_ID = :produto AND i.NFI_NFE_ID = ("
        "  SELECT MAX(n.NFE_ID) FROM NOTA_FISCAL n "
        "  WHERE n.NFE_TPNF = 2 AND EXISTS (SELECT 1 FROM NOTA_FISCAL_ITEM x "
        "                                   WHERE x.NFI_NFE_ID = n.NFE_ID AND x.NFI_PRD_ID = :produto2)) "
        "ORDER BY i.NFI_ID LIMIT 1"));
    q.bind(QStringLiteral("produto"), idProduto).bind(QStringLiteral("produto2"), idProduto);
    q.exec();
    if (!q.next())
        return std::nullopt;
    UltimaNota u;
    u.precoBruto = DuasCasasParaPar(q.value(0));
    u.descontos = DuasCasasParaPar(q.value(1));
    u.icms = DuasCasasParaPar(q.value(2));
    u.icmsSt = DuasCasasParaPar(q.value(3));
    u.ipi = DuasCasasParaPar(q.value(4));
    u.outros = DuasCasasParaPar(q.value(5));
    u.pis = DuasCasasParaPar(q.value(6));
    u.cofins = DuasCasasParaPar(q.value(7));
    u.frete = DuasCasasParaPar(q.value(8));
    return u;
}

void AbrirItensRelatorio(DataSet& ds, int idTabela)
{
    ds.close();
    ds.clearParams();
    ds.setSql(QStringLiteral("SELECT i.id, i.preco_compra, i.preco_venda, m.nome AS nome_produto, "
                             "m.codigo AS codigo_produto, m.uni_medida AS unidade_medida "
                             "FROM tabela_preco_itens i LEFT JOIN materia_prima m ON m.id = i.id_produto "
                             "WHERE i.id_tabela_preco = :id_tabela ORDER BY m.nome, i.id"));
    ds.setParam(QStringLiteral("id_tabela"), idTabela);
    ds.open();
}

rpt::Parametros Parametros(DataSet& ds, const QString& nomeTabela)
{
    rpt::Parametros p;
    QString nome, cnpj, ie;
    Query q(QStringLiteral("SELECT nome, cnpj, inscricao_estadual FROM empresa WHERE id = 1"));
    q.exec();
    if (q.next()) {
        nome = q.value(0).toString();
        cnpj = q.value(1).toString();
        ie = q.value(2).toString();
    }
    p.textos.insert(QStringLiteral("titulo"), QStringLiteral("Tabela de Preços"));
    p.textos.insert(QStringLiteral("empresa"), nome);
    p.textos.insert(QStringLiteral("dados_empresa"), QStringLiteral("CNPJ:") + cnpj + QStringLiteral("   INS. EST. ") + ie);
    p.textos.insert(QStringLiteral("tabela"), nomeTabela);
    p.dados.insert(QStringLiteral("CDS_TabelaPreco_Item"), &ds);
    return p;
}

namespace {

void montar(rpt::Relatorio& r, const rpt::Parametros& p)
{
    DataSet* ds = p.dados.value(QStringLiteral("CDS_TabelaPreco_Item"));
    r.info.titulo = p.texto(QStringLiteral("titulo"));
    rpt::Fonte normal;
    normal.pontos = 8;
    rpt::Fonte negrito = normal;
    negrito.negrito = true;
    rpt::Fonte grande;
    grande.pontos = 13;
    grande.negrito = true;
    const double w = r.pagina.largura - r.pagina.margemEsquerda - r.pagina.margemDireita;

    auto& cab = r.cabecalhoPagina(24);
    cab.rotulo(0, 0, w, 6, p.texto(QStringLiteral("empresa")), grande);
    cab.rotulo(0, 6.5, w, 4, p.texto(QStringLiteral("dados_empresa")), normal);
    cab.rotulo(0, 12, w, 6, p.texto(QStringLiteral("titulo")), grande, rpt::Alinhamento::Centro);
    cab.rotulo(0, 18.5, w, 4, QStringLiteral("Tabela: ") + p.texto(QStringLiteral("tabela")), negrito,
               rpt::Alinhamento::Centro);
    cab.linha(0, 23.5, w, 23.5);

    struct Coluna {
        const char* titulo;
        const char* campo;
        double x, largura;
        int casas;
    };
    static const Coluna cols[] = {
        {"Código", "codigo_produto", 0, 25, -1},     {"Produto", "nome_produto", 26, 90, -1},
        {"Un.", "unidade_medida", 117, 13, -1},      {"Preço Compra", "preco_compra", 131, 29, 2},
        {"Preço Venda", "preco_venda", 161, 29, 2},
    };
    auto& cc = r.cabecalhoColunas(6);
    auto& det = r.detalhe(5);
    for (const Coluna& c : cols) {
        const auto al = c.casas >= 0 ? rpt::Alinhamento::Direita : rpt::Alinhamento::Esquerda;
        cc.rotulo(c.x, 0.5, c.largura, 4.5, QString::fromUtf8(c.titulo), negrito, al);
        auto& e = det.campo(c.x, 0.5, c.largura, 4, QLatin1String(c.campo), normal, al);
        e.casasDecimais = c.casas;
    }
    cc.linha(0, 5.5, w, 5.5);

    auto& res = r.resumo(8);
    res.linha(0, 1, w, 1);
    res.campo(0, 2, 90, 5, [ds] { return QStringLiteral("Produtos: %1").arg(ds ? ds->recordCount() : 0); }, negrito);

    auto& rod = r.rodapePagina(6);
    rod.linha(0, 0.5, w, 0.5);
    rod.sistema(0, 1.5, w, 4, QStringLiteral("Página {pagina} de {paginas}"), normal);
    if (ds)
        r.registros(*ds);
    else
        r.registros(p.linhas.value(QStringLiteral("CDS_TabelaPreco_Item")));
}

} // namespace

void RegistrarRelatorio()
{
    rpt::registraRelatorio(QLatin1String(kProjeto), QLatin1String(kRelatorio), montar);
}

} // namespace tabela_preco
