#include "stock/produto_regras.h"

#include "app/util_sequencias.h"
#include "platform/db/connection.h"
#include "platform/text/texto.h"
#include "stock/movimento_manual.h"

#include <QLocale>
#include <QSqlRecord>

using zel::db::Connection;
using zel::db::DataSet;
using zel::db::Query;

namespace estoque::produto {

QString FormatarNumero(double v, int casas)
{
    return zel::texto::TextoNumero(v, casas, false);
}

std::optional<double> LerNumero(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (auto v = zel::texto::LerDouble(t, zel::texto::FormatoNumero::Brasileiro()))
        return v;
    return zel::texto::LerDouble(t, zel::texto::FormatoNumero::BrasileiroComMilhar());
}

ResultadoPreco AoSairCustoOuMarkup(const QString& custo, const QString& markup)
{
    ResultadoPreco r;
    if (custo.trimmed().isEmpty() || markup.trimmed().isEmpty())
        return r;
    const double c = LerNumero(custo).value_or(0);
    const double m = LerNumero(markup).value_or(0);
    if (m >= 100) {
        r.mensagem = QStringLiteral("O Markup não poderá ser igual ou superior a 100%. Favor verificar.");
        return r;
    }
    if (m < 0) {
        r.mensagem = QStringLiteral("O Markup não poderá ser menor que 0. Favor verificar.");
        return r;
    }
    // The markup is a margin on the sale price.
    if (c > 0 && m > 0)
        r.valorVenda = c * (100.0 / (100.0 - m));
    return r;
}

std::optional<QString> AoSairValorVenda(const QString& custo, const QString& venda)
{
    if (custo.trimmed().isEmpty() || venda.trimmed().isEmpty())
        return std::nullopt;
    const double c = LerNumero(custo).value_or(0);
    const double v = LerNumero(venda).value_or(0);
    if (v > 0 && c > 0)
        return FormatarNumero(100.0 - c * 100.0 / v, 2);
    return std::nullopt;
}

bool CodigoEmUso(const QString& codigo, const QVariant& id)
{
    try {
        Query q(QStringLiteral("SELECT count(id) AS n FROM materia_prima WHERE codigo = :codigo AND id <> :id"));
        q.bind(QStringLiteral("codigo"), codigo);
        q.bind(QStringLiteral("id"), id.isNull() ? QVariant(-1) : id);
        q.exec();
        return q.next() && q.value(0).toLongLong() > 0;
    } catch (const std::exception&) {
        return true;
    }
}

QString CamposFaltando(const CamposProduto& c)
{
    QString s;
    if (c.nome.isEmpty())
        s += QStringLiteral("Nome, ");
    if (c.unidade.isEmpty())
        s += QStringLiteral("Unidade de Medida, ");
    if (c.ncm.isEmpty())
        s += QStringLiteral("NCM, ");
    if (c.tipoProduto.isNull() || c.tipoProduto.toString().isEmpty())
        s += QStringLiteral("Tipo Produto, ");
    if (c.movimentaEstoque.isEmpty())
        s += QStringLiteral("Movimenta estoque, ");
    if (c.textoTributacaoSaida.trimmed().isEmpty())
        s += QStringLiteral("Tributação de Saída, ");
    return s;
}

DadosProduto::DadosProduto(QObject* parent) : QObject(parent)
{
    CDS_Produtos = new DataSet(this);
    CDS_Produtos->setSql(QStringLiteral("SELECT * FROM materia_prima WHERE id = :id"));
    CDS_Produtos->setUpdateTable(QStringLiteral("materia_prima"));
    // The server gives a new product its id.
    CDS_Produtos->setAutoIncField(QStringLiteral("id"));
    CDS_Produtos->onNewRecord = [](DataSet& ds) {
        ds.setValue(QStringLiteral("PTR_UTILIZAR_GRADE"), QStringLiteral("N"));
        ds.setValue(QStringLiteral("controlar_lote"), QStringLiteral("N"));
    };
    CDS_Produto_Kit = new DataSet(this);
    CDS_Produto_Kit->setSql(QStringLiteral(
        "SELECT k.*, mp.codigo, mp.nome, mp.uni_medida FROM MATERIA_PRIMA_COMPOSICAO k "
        "INNER JOIN materia_prima mp ON mp.id = k.produto_filho_id WHERE k.produto_pai_id = :produto_pai_id "
        "ORDER BY k.id"));
    // Changes wait for the product's save.
    CDS_Produto_Kit->setUpdateTable(QStringLiteral("MATERIA_PRIMA_COMPOSICAO"));
}

void DadosProduto::Abrir(const QVariant& id)
{
    CDS_Produtos->close();
    CDS_Produtos->setParam(QStringLiteral("id"), id.isNull() ? QVariant(0) : id);
    CDS_Produtos->open();
    AbrirKit(id);
}

void DadosProduto::AbrirKit(const QVariant& idPai)
{
    CDS_Produto_Kit->close();
    CDS_Produto_Kit->cancelUpdates();
    CDS_Produto_Kit->setParam(QStringLiteral("produto_pai_id"), idPai.isNull() ? QVariant(0) : idPai);
    CDS_Produto_Kit->open();
}

void DadosProduto::Novo()
{
    Abrir(QVariant());
    CDS_Produtos->append();
    CDS_Produtos->setValue(QStringLiteral("f_materia_prima"), QStringLiteral("0"));
    CDS_Produtos->setValue(QStringLiteral("f_calc_ipi"), QStringLiteral("N"));
    CDS_Produtos->setValue(QStringLiteral("f_movimenta_estoque"), QStringLiteral("S"));
}

int TipoPrimario(const QString& direcao)
{
    Query q(QStringLiteral("SELECT id FROM estoque_tipo WHERE tipo = :tipo AND pri = 's' ORDER BY id LIMIT 1"));
    q.bind(QStringLiteral("tipo"), direcao);
    q.exec();
    return q.next() ? q.value(0).toInt() : 0;
}

QString GerarCodigoProduto()
{
    for (int tentativas = 0; tentativas < 100000; ++tentativas) {
        const int n = TUtil::GetSequence(QStringLiteral("GEN_CODIGO_PRODUTO"), true);
        const QString codigo = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
        if (!CodigoEmUso(codigo, QVariant(-1)))
            return codigo;
    }
    throw zel::db::DbError(QStringLiteral("Não foi possível gerar o código do produto."));
}

void AplicarTributacoesProduto(DataSet& p)
{
    struct Direcao {
        const char* regra;
        const char* prefixo;
        const char* cfop;
    };
    const Direcao direcoes[] = {{"PTR_TRT_ID_SAIDA", "PTR_S_", "PTR_CFOP_SAIDA"},
                                {"PTR_TRT_ID_ENTRADA", "PTR_E_", "PTR_CFOP_ENTRADA"}};
    auto vazio = [&](const char* coluna) {
        const zel::db::Field* f = p.findField(QLatin1String(coluna));
        return f && (f->isNull() || f->asString().trimmed().isEmpty());
    };
    for (const Direcao& d : direcoes) {
        const QVariant id = p.value(QLatin1String(d.regra));
        if (id.isNull() || id.toInt() <= 0)
            continue;
        Query r(QStringLiteral("SELECT * FROM TRIBUTACAO WHERE TRT_ID = :id"));
        r.bind(QStringLiteral("id"), id.toInt());
        r.exec();
        if (!r.next())
            continue;
        const QSqlRecord regra = r.record();
        const QString prefixo = QLatin1String(d.prefixo);
        for (int i = 0; i < p.fieldCount(); ++i) {
            const QString nome = p.fieldAt(i).name();
            if (!nome.startsWith(prefixo, Qt::CaseInsensitive))
                continue;
            const QString origem = QStringLiteral("TRT_") + nome.mid(prefixo.size());
            if (regra.indexOf(origem) >= 0)
                p.setValue(nome, regra.value(origem));
        }
        if (!regra.value(QStringLiteral("TRT_CFOP")).isNull())
            p.setValue(QLatin1String(d.cfop), regra.value(QStringLiteral("TRT_CFOP")));
        if (d.prefixo == QLatin1String("PTR_S_") && !regra.value(QStringLiteral("TRT_TIPO_TRIBUTACAO")).isNull())
            p.setValue(QStringLiteral("PTR_TIPO_TRIBUTACAO"), regra.value(QStringLiteral("TRT_TIPO_TRIBUTACAO")));
        const std::pair<const char*, const char*> auxiliares[] = {
            {"PTR_NCM", "TRT_NCM"}, {"cod_cest", "TRT_CEST"}, {"PTR_TIPO_ITEM", "TRT_TIPO_ITEM"}};
        for (const auto& [produto, origem] : auxiliares) {
            const QString valor = regra.value(QLatin1String(origem)).toString().trimmed();
            if (!valor.isEmpty() && vazio(produto))
                p.setValue(QLatin1String(produto), valor);
        }
    }
}

int GravarProduto(DadosProduto& d)
{
    DataSet& p = *d.CDS_Produtos;
    DataSet& k = *d.CDS_Produto_Kit;
    Connection& c = Connection::shared();
    const bool novo = p.state() == DataSet::State::Insert || p.value(QStringLiteral("id")).isNull();
    int idNovo = 0;
    zel::db::runUnit(c, [&] {
        if (novo) {
            if (p.value(QStringLiteral("codigo")).toString().trimmed().isEmpty())
                p.setValue(QStringLiteral("codigo"), GerarCodigoProduto());
        }
        if (p.editing()) {
            AplicarTributacoesProduto(p);
            p.post();
        }
        p.applyUpdates();
        const QVariant idPai = p.value(QStringLiteral("id"));
        if (novo)
            idNovo = idPai.toInt();
        // The kit rows follow the product they belong to.
        for (int i = 0; i < k.recordCount(); ++i) {
            k.moveTo(i);
            if (k.value(QStringLiteral("produto_pai_id")) != idPai) {
                k.edit();
                k.setValue(QStringLiteral("produto_pai_id"), idPai);
                k.post();
            }
        }
        k.applyUpdates();
        if (novo) {
            movimento::ArgumentosMovimento a;
            a.p_id_produto = idNovo;
            a.p_entrada_fisico = p.value(QStringLiteral("estoque_inicial")).toDouble();
            a.p_entrada_uni_financeiro = p.value(QStringLiteral("preco_compra_inicial")).toDouble();
            a.p_id_tipo = TipoPrimario(QStringLiteral("Entrada"));
            movimento::EstoqueMovimentoPro(a);
        }
    });
    if (novo) {
        d.Abrir(idNovo);
    } else {
        d.Abrir(p.value(QStringLiteral("id")));
    }
    return idNovo;
}

} // namespace estoque::produto
