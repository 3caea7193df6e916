/*
 * Keeps the stock screens' datasets and offers the stock movements, balances, costs and lot
 * lookups that other code calls. The constructor wires statements, keys, defaults and master
 * links; datasets whose statement varies receive it in their own opening method. A movement enters
 * through MovimentarEstoque, which settles its direction and values, and is written by
 * GravarMovimento; the balance methods then read the movement table. The grid and product-table
 * dialogs share the module's datasets, and their pending deletes end in an Aplicar or a Cancelar
 * method. One instance serves the program, created by the first call to DM_Estoque.
 */
#include "stock/dm_estoque.h"

#include "app/config/pesquisa_sql.h"
#include "app/db/dm_bd.h"
#include "app/util_sequencias.h"
#include "platform/dialogs/dialogs.h"
#include "stock/telas_estoque.h"

#include <cmath>

using zel::db::AbrirConsulta;
using zel::db::DataSet;
using zel::db::NovaCadeia;
using zel::db::FieldType;
using zel::db::Query;

namespace {

// Holds the single instance. Being a local static, the pointer exists from the first call on,
// whichever source file asks first, and stays null until DM_Estoque fills it.
std::unique_ptr<TDM_Estoque>& instancia()
{
    static std::unique_ptr<TDM_Estoque> dm;
    return dm;
}

// The label of tipo_produto in the stock lists (these labels are not the product form's).
// The lot balance: entries, exits and reservations on open exit notes, per lot. %1 and %2 are the
// two insertion points (a condition on the lot, a HAVING on the latest expiry), fixed texts of
// this file; every value is bound.
const char* const kSqlLote =
    "SELECT lote, SUM(COALESCE(saida, 0)) AS saida, SUM(COALESCE(entrada, 0)) AS entrada, "
    "SUM(COALESCE(reservado, 0)) AS reservado, MAX(vencimento) AS vencimento, "
    "SUM(COALESCE(entrada, 0)) - SUM(COALESCE(saida, 0)) - SUM(COALESCE(reservado, 0)) AS restante FROM ("
    " SELECT lote, COALESCE(entrada_fisico, 0) AS entrada, 0 AS saida, 0 AS reservado,"
    " lote_data_vencimento AS vencimento FROM estoque_movimento"
    " WHERE id_produto = :id_produto1 AND COALESCE(entrada_fisico, 0) > 0"
    " UNION ALL"
    " SELECT lote, 0, saida_fisico, 0, lote_data_vencimento FROM estoque_movimento"
    " WHERE id_produto = :id_produto2 AND COALESCE(saida_fisico, 0) > 0"
    " UNION ALL"
    " SELECT l.NFL_LOTE, 0, 0, l.NFL_QUANTIDADE, l.NFL_DATA_VENCIMENTO FROM NOTA_FISCAL n"
    " INNER JOIN NOTA_FISCAL_ITEM i ON n.NFE_ID = i.NFI_NFE_ID"
    " INNER JOIN NOTA_FISCAL_LOTE l ON i.NFI_ID = l.NFL_NFI_ID"
    " WHERE i.NFI_PRD_ID = :id_produto3 AND n.NFE_STATUS = 'A' AND n.NFE_TPNF = 1"
    " AND l.NFL_ID <> :nfl_id1"
    ") x WHERE LOTE IS NOT NULL AND lote <> '' %1 GROUP BY lote %2 ORDER BY vencimento";

// Rounds to four decimals: 2.34567 becomes 23456.7, then 23457, then 2.3457. A NULL or missing
// value reads as 0.
double arred4(const QVariant& v)
{
    return std::round(v.toDouble() * 10000.0) / 10000.0;
}

// The null returned keeps the date-time type, so the binding still knows what it carries. Midnight
// of day 0 itself also counts as no date.
QVariant dataOuNulo(const QDateTime& d)
{
    // "Greater than 0": a date-time before 30/12/1899 (day 0) or an invalid one means none.
    if (!d.isValid() || d <= QDateTime(QDate(1899, 12, 30), QTime(0, 0)))
        return QVariant(QMetaType::fromType<QDateTime>());
    return d;
}

} // namespace

// The order of creation matters where datasets are linked: cdsGrade and cdsTabelaProduto must
// exist before their details name them as master. Parameters given a value here are starting
// values, replaced when a screen asks for its own rows.
TDM_Estoque::TDM_Estoque(QObject* parent) : QObject(parent)
{
    CDS_Produtos = NovaCadeia(this, QStringLiteral("SELECT * FROM materia_prima WHERE id = :id"),
                          QStringLiteral("materia_prima"));
    CDS_Produtos->setAutoIncField(QStringLiteral("id"));
    CDS_Produtos->setParam(QStringLiteral("id"), 0);
    // A new product starts with both flags at "N" instead of NULL; the lot check in
    // GetMateriaPrimaPossuiLote looks for exactly "S".
    CDS_Produtos->afterInsert = [](DataSet& ds) {
        ds.setValue(QStringLiteral("PTR_UTILIZAR_GRADE"), QStringLiteral("N"));
        ds.setValue(QStringLiteral("controlar_lote"), QStringLiteral("N"));
    };

    CDS_ListaProdutos = NovaCadeia(this, estoque::SqlListaProdutos({}));
    // Starts as the first page of 100 rows; AbrirListaProdutos passes the page it is asked for.
    CDS_ListaProdutos->setParam(QStringLiteral("lim"), 100);
    CDS_ListaProdutos->setParam(QStringLiteral("ini"), 0);

    // The joined code, name and unit of the component are shown only; kit rows wait for the
    // product form to apply them.
    CDS_Produto_Kit = new DataSet(this);
    CDS_Produto_Kit->setSql(QStringLiteral(
        "SELECT k.*, m.codigo, m.nome, m.uni_medida FROM MATERIA_PRIMA_COMPOSICAO k "
        "INNER JOIN materia_prima m ON m.id = k.produto_filho_id WHERE k.produto_pai_id = :produto_pai_id"));
    CDS_Produto_Kit->setParam(QStringLiteral("produto_pai_id"), 0);
    // The statement joins two tables, so the one to write, and its key, must be named; the product
    // columns from the join are not part of that table.
    CDS_Produto_Kit->setUpdateTable(QStringLiteral("MATERIA_PRIMA_COMPOSICAO"), {QStringLiteral("id")});

    // The condition brings in at most one row, the movement with the highest id, so opening the
    // set to add a movement does not load the whole history.
    CDS_MP_Baixa = NovaCadeia(this,
                          QStringLiteral(
                              "SELECT id, id_produto, entrada_fisico, saida_fisico, entrada_uni_financeiro, "
                              "saida_uni_financeiro, entrada_financeiro, saida_financeiro, estoque_atual_fisico, "
                              "estoque_atual_financeiro, data, id_cliente_fornecedor, nf_entrada, nf_saida, id_tipo, "
                              "ETM_NFE_ID, ETM_NFI_ID, ESM_COR, ESM_TAMANHO, lote, lote_data_vencimento, "
                              "data_fabricacao, preco_maximo_consumidor FROM estoque_movimento "
                              "WHERE id = (SELECT MAX(id) FROM estoque_movimento)"),
                          QStringLiteral("estoque_movimento"));
    // Takes the number from the same sequence as GravarMovimento, so movements added through this
    // dataset and through the insert there cannot collide.
    CDS_MP_Baixa->onNewRecord = [](DataSet& ds) {
        ds.setValue(QStringLiteral("id"), TUtil::GetSequence(QStringLiteral("GEN_BAIXA_ID"), true));
    };

    // Rows are read from a view joined to the product, while the table named for updates is the
    // movement table itself.
    CDS_MovimentoEstoque = NovaCadeia(this,
                                  QStringLiteral("SELECT v.*, m.codigo FROM estoque_movimento_vw v "
                                                 "INNER JOIN materia_prima m ON m.id = v.id_produto ORDER BY v.id"),
                                  QStringLiteral("estoque_movimento"));

    CDS_Estoque_Tipo = NovaCadeia(this, QStringLiteral("SELECT * FROM estoque_tipo ORDER by id"));

    CDS_Producao = NovaCadeia(this,
                          QStringLiteral("select *,(select a.nome from materia_prima a where a.id=id_produto) "
                                         "as nome from producao ORDER BY data DESC"),
                          QStringLiteral("producao"));
    CDS_Producao->setAutoIncField(QStringLiteral("id"));

    // These three have no statement yet: AbrirInventario gives the first its own, and
    // AbrirEstoqueMinimoMaximo the other two. Opening them goes through those methods.
    CDS_Invetario = NovaCadeia(this, QString());
    CDS_Estoque_Minimo = NovaCadeia(this, QString());
    CDS_Estoque_Maximo = NovaCadeia(this, QString());

    // Grids. Rows and columns are written as soon as they are posted; their deletes wait for the
    // grid dialog's save (AplicarGrade), so cancelling the dialog changes nothing.
    cdsGrade = NovaCadeia(this, QStringLiteral("SELECT * FROM GRADE"), QStringLiteral("GRADE"),
                      {QStringLiteral("grd_id")});
    // The number is drawn when the row is posted, so a new grid that is abandoned uses none, and
    // the null test keeps an edited grid on its existing key.
    cdsGrade->beforePost = [](DataSet& ds) {
        if (ds.field(QStringLiteral("grd_id")).isNull())
            ds.setValue(QStringLiteral("grd_id"), TUtil::GetSequence(QStringLiteral("GEN_GRADE_ID"), true));
    };
    cdsGradeLinha = NovaCadeia(this, QStringLiteral("SELECT * FROM GRADE_LINHA WHERE GRL_GRD_ID = :GRL_GRD_ID"),
                           QStringLiteral("GRADE_LINHA"), {QStringLiteral("grl_id")});
    cdsGradeLinha->setApplyOnDelete(false);
    // The grid's grd_id feeds the :GRL_GRD_ID parameter, so the rows shown belong to the current
    // grid.
    cdsGradeLinha->setMaster(cdsGrade, {{QStringLiteral("grd_id"), QStringLiteral("GRL_GRD_ID")}});
    // Copies the key of the current grid into the new row. The grid must have been posted before,
    // because its own key is assigned in beforePost.
    cdsGradeLinha->onNewRecord = [this](DataSet& ds) {
        ds.setValue(QStringLiteral("grl_grd_id"), cdsGrade->value(QStringLiteral("grd_id")));
    };
    cdsGradeLinha->beforePost = [](DataSet& ds) {
        if (ds.field(QStringLiteral("grl_id")).isNull())
            ds.setValue(QStringLiteral("grl_id"), TUtil::GetSequence(QStringLiteral("GEN_GRADE_LINHA_ID"), true));
    };
    // Columns follow the same pattern as rows, with their own table, key and sequence; a change to
    // the way one is linked or numbered normally belongs in the other too.
    cdsGradeColuna = NovaCadeia(this, QStringLiteral("SELECT * FROM GRADE_COLUNA WHERE GRC_GRD_ID = :GRC_GRD_ID"),
                            QStringLiteral("GRADE_COLUNA"), {QStringLiteral("grc_id")});
    cdsGradeColuna->setApplyOnDelete(false);
    cdsGradeColuna->setMaster(cdsGrade, {{QStringLiteral("grd_id"), QStringLiteral("GRC_GRD_ID")}});
    cdsGradeColuna->onNewRecord = [this](DataSet& ds) {
        ds.setValue(QStringLiteral("grc_grd_id"), cdsGrade->value(QStringLiteral("grd_id")));
    };
    cdsGradeColuna->beforePost = [](DataSet& ds) {
        if (ds.field(QStringLiteral("grc_id")).isNull())
            ds.setValue(QStringLiteral("grc_id"), TUtil::GetSequence(QStringLiteral("GEN_GRADE_COLUNA_ID"), true));
    };
    cdsGradePesq = NovaCadeia(this, QStringLiteral("SELECT * FROM GRADE"));

    // A buffer in memory with no statement behind it. Linha and Coluna hold the ids of the grid's
    // row and column, not positions, and InserirGrade stores the cells under a movement.
    cdsEstoqueMovimentoGrade = new DataSet(this);
    cdsEstoqueMovimentoGrade->addField(QStringLiteral("Linha"), FieldType::Integer);
    cdsEstoqueMovimentoGrade->addField(QStringLiteral("Coluna"), FieldType::Integer);
    cdsEstoqueMovimentoGrade->addField(QStringLiteral("Quantidade"), FieldType::Float);
    cdsEstoqueMovimentoGrade->createDataSet();

    // Product tables; band deletes wait for the table dialog's save like the grid's.
    cdsTabelaProduto = NovaCadeia(this, QStringLiteral("SELECT * FROM TABELA_PRODUTO"),
                              QStringLiteral("TABELA_PRODUTO"), {QStringLiteral("tbp_id")});
    cdsTabelaProduto->beforePost = [](DataSet& ds) {
        if (ds.field(QStringLiteral("tbp_id")).isNull())
            ds.setValue(QStringLiteral("tbp_id"), TUtil::GetSequence(QStringLiteral("gen_tab_prod_id"), true));
    };
    cdsTabelaProdutoItem = NovaCadeia(this, QStringLiteral("SELECT * FROM TABELA_PRODUTO_ITEM WHERE tpi_tbp_id = :tpi_tbp_id"),
                                  QStringLiteral("TABELA_PRODUTO_ITEM"), {QStringLiteral("tpi_id")});
    cdsTabelaProdutoItem->setApplyOnDelete(false);
    cdsTabelaProdutoItem->setMaster(cdsTabelaProduto, {{QStringLiteral("tbp_id"), QStringLiteral("tpi_tbp_id")}});
    // Unlike the grid's rows, a band receives its table's key at each post and not on creation, so
    // an edited band is also tied to the table that is current at that moment.
    cdsTabelaProdutoItem->beforePost = [this](DataSet& ds) {
        ds.setValue(QStringLiteral("tpi_tbp_id"), cdsTabelaProduto->value(QStringLiteral("tbp_id")));
        if (ds.field(QStringLiteral("tpi_id")).isNull())
            ds.setValue(QStringLiteral("tpi_id"), TUtil::GetSequence(QStringLiteral("gen_tab_prod_item_id"), true));
    };
    // Has no master link here, so :tpi_tbp_id must be set by whoever opens it, and it needs
    // reopening after the bands change.
    cdsDiametro = NovaCadeia(this, QStringLiteral("SELECT DISTINCT tpi_descricao_diametro FROM TABELA_PRODUTO_ITEM "
                                              "WHERE tpi_tbp_id = :tpi_tbp_id ORDER BY tpi_descricao_diametro"));

    // AbrirLoteProdutoEstoque supplies the statement, which depends on the filters in use.
    CDS_Lote_Produto_Estoque = NovaCadeia(this, QString());

    CDS_DetalhesTributacao = NovaCadeia(this, QStringLiteral("SELECT * FROM nf_detalhes_trib WHERE uf = :uf"),
                                    QStringLiteral("nf_detalhes_trib"), {QStringLiteral("uf")});
    CDS_ListaCST = NovaCadeia(this, QStringLiteral("SELECT cst FROM nf_cst ORDER BY cst"));
    CDS_CST = NovaCadeia(this, QStringLiteral("SELECT * FROM nf_cst"));
    CDS_ListaTributacao = NovaCadeia(this, QStringLiteral("SELECT * FROM nf_tributacao"));
}

TDM_Estoque::~TDM_Estoque() = default;

bool TDM_Estoque::Conecta(bool valor, bool msg)
{
    return DM_Bd().Conecta(valor, msg);
}

void TDM_Estoque::AbrirListaProdutos(const QString& pesquisa, int inicio, int quantidade)
{
    // The stock page's own list statement, with a search over code, bar code and name; the typed
    // text is bound.
    estoque::TFiltro_SQL f;
    // An empty search adds no condition, so the page is taken from the whole product list.
    if (!pesquisa.isEmpty()) {
        // The four backslashes in the source are two in the statement, which the server reads as
        // one, so a single backslash is the escape character. The text has to match what
        // PadraoContem puts into the pattern.
        f.F_sql_filtro = QStringLiteral("WHERE p.codigo LIKE :p1 ESCAPE '\\\\' OR p.codigo_barras LIKE :p2 "
                                        "ESCAPE '\\\\' OR p.nome LIKE :p3 ESCAPE '\\\\'");
        const QString padrao = PadraoContem(pesquisa);
        f.parametros.insert(QStringLiteral("p1"), padrao);
        f.parametros.insert(QStringLiteral("p2"), padrao);
        f.parametros.insert(QStringLiteral("p3"), padrao);
    }
    estoque::AbrirListaProdutos(*CDS_ListaProdutos, f, inicio, quantidade);
}

// Records one movement and returns its id. The type decides the direction, and the other side is
// zeroed whatever the caller passed: an entry of 10 units at 2.50 is stored with an entry value of
// 25.00 and no exit. Failures are shown to the user here and leave as SilentAbort, so a caller
// must not show a second message.
int TDM_Estoque::MovimentarEstoque(int pIdProduto, double pEntradaFisico, double pSaidaFisico,
                                   double pEntradaUniFinanceiro, double pSaidaUniFinanceiro,
                                   int pIdClienteFornecedor, int pIdNf, int pIdTipo, const QString& pLoteTipo,
                                   const QString& pLote, const QString& pLoteMateriaPrima,
                                   const QDateTime& pDataVencimento, const QDateTime& pDataFabricacao,
                                   double pPrecoMaxConsumo, bool Transacao)
{
    zel::db::Connection& c = zel::db::Connection::shared();
    int id = 0;
    try {
        const QString direcao = GetEstoqueTipo(pIdTipo);
        double entradaFin = 0, saidaFin = 0;
        if (direcao == QLatin1String("Entrada")) {
            entradaFin = pEntradaUniFinanceiro * pEntradaFisico;
            // Clears the opposite side, so that one movement can never count as both entry and
            // exit in the balances.
            pSaidaFisico = pSaidaUniFinanceiro = 0;
        } else if (direcao == QLatin1String("Saida")) {
            saidaFin = pSaidaUniFinanceiro * pSaidaFisico;
            pEntradaFisico = pEntradaUniFinanceiro = 0;
        } else {
            // A movement of no known direction would count in neither balance: refuse it.
            throw zel::db::DbError(QStringLiteral("Tipo de movimento [%1] inexistente.").arg(pIdTipo));
        }
        TMovimentoDocumento m;
        m.id_produto = pIdProduto;
        m.id_tipo = pIdTipo;
        m.entrada_fisico = pEntradaFisico;
        m.saida_fisico = pSaidaFisico;
        m.entrada_uni_financeiro = pEntradaUniFinanceiro;
        m.saida_uni_financeiro = pSaidaUniFinanceiro;
        m.entrada_financeiro = entradaFin;
        m.saida_financeiro = saidaFin;
        m.id_cliente_fornecedor = pIdClienteFornecedor;
        m.id_nf = pIdNf;
        // A null text is replaced by an empty one in the three lot fields. The lot balance leaves
        // out rows of either kind, so a movement without a lot does not appear there.
        m.lote_tipo = pLoteTipo.isNull() ? QStringLiteral("") : pLoteTipo;
        m.lote = pLote.isNull() ? QStringLiteral("") : pLote;
        m.lote_materia_prima = pLoteMateriaPrima.isNull() ? QStringLiteral("") : pLoteMateriaPrima;
        m.lote_data_vencimento = pDataVencimento;
        m.data_fabricacao = pDataFabricacao;
        m.preco_maximo_consumidor = pPrecoMaxConsumo;
        // The id leaves the body through the captured variable, so the last completed run decides
        // what is returned.
        auto corpo = [&] { id = GravarMovimento(m, c); };
        // Without Transacao the insert joins whatever the caller has open on the shared
        // connection; a caller passing false is responsible for keeping the movement together with
        // its own writes.
        if (Transacao)
            zel::db::runUnit(c, corpo);
        else
            corpo();
    } catch (const zel::ui::SilentAbort&) {
        // An abort has already been dealt with where it was raised, so it passes on without a
        // message.
        throw;
    } catch (const std::exception& e) {
        // An error that the surrounding unit handles by repeating must reach it unchanged. Shown
        // here and turned into SilentAbort, it could no longer be recognised.
        if (zel::db::ehRepetidoPelaUnidade(c, e))
            throw;
        zel::ui::Dialogs::instance().message(QStringLiteral("Atenção"),
                                             QStringLiteral("Não gerar o estoque. Motivo: ") +
                                                 QString::fromStdString(e.what()),
                                             zel::ui::Icon::Warning, zel::ui::BtnOk);
        throw zel::ui::SilentAbort();
    }
    return id;
}

// Writes the movement exactly as described by m: direction and totals must already be settled, as
// MovimentarEstoque does. It starts no transaction and shows no message, which lets document code
// call it inside a larger unit on c. The sequence is read on that same connection.
int TDM_Estoque::GravarMovimento(const TMovimentoDocumento& m, zel::db::Connection& c)
{
    const int id = TUtil::GetSequence(QStringLiteral("GEN_BAIXA_ID"), true, c);
    // A missing sequence row answers -1: never store a movement under that id.
    if (id <= 0)
        throw zel::db::DbError(QStringLiteral("Sequência GEN_BAIXA_ID inexistente."));
    Query q(c);
    q.prepare(QStringLiteral(
        "INSERT INTO estoque_movimento (id, id_produto, entrada_fisico, saida_fisico, entrada_financeiro, "
        "saida_financeiro, entrada_uni_financeiro, saida_uni_financeiro, data, id_cliente_fornecedor, "
        "id_nf, id_tipo, nf_entrada, nf_saida, ETM_NFE_ID, ETM_NFI_ID, ESM_COR, ESM_TAMANHO, lote_tipo, lote, "
        "lote_materia_prima, lote_data_vencimento, data_fabricacao, preco_maximo_consumidor) VALUES (:id, "
        ":id_produto, :entrada_fisico, :saida_fisico, :entrada_financeiro, :saida_financeiro, "
        ":entrada_uni_financeiro, :saida_uni_financeiro, :data, :id_cliente_fornecedor, :id_nf, :id_tipo, "
        ":nf_entrada, :nf_saida, :ETM_NFE_ID, :ETM_NFI_ID, :ESM_COR, :ESM_TAMANHO, :lote_tipo, :lote, "
        ":lote_materia_prima, :lote_data_vencimento, :data_fabricacao, :preco_maximo_consumidor)"));
    // Nulls that keep a type. The two helpers below replace an absent value with one of them, so
    // optional text and integer columns receive NULL and not an empty text or a 0.
    const QVariant semTexto(QMetaType::fromType<QString>());
    const QVariant semInteiro(QMetaType::fromType<int>());
    auto texto = [&](const QVariant& v) { return v.isNull() ? semTexto : v; };
    auto inteiro = [&](const QVariant& v) { return v.isNull() ? semInteiro : v; };
    // A movement without a valid date is stored under this station's current date and time. Lot
    // dates go through dataOuNulo, and a maximum price of zero or less is stored as NULL, meaning
    // no price was given.
    q.bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("id_produto"), m.id_produto)
        .bind(QStringLiteral("entrada_fisico"), m.entrada_fisico)
        .bind(QStringLiteral("saida_fisico"), m.saida_fisico)
        .bind(QStringLiteral("entrada_financeiro"), m.entrada_financeiro)
        .bind(QStringLiteral("saida_financeiro"), m.saida_financeiro)
        .bind(QStringLiteral("entrada_uni_financeiro"), m.entrada_uni_financeiro)
        .bind(QStringLiteral("saida_uni_financeiro"), m.saida_uni_financeiro)
        .bind(QStringLiteral("data"), m.data.isValid() ? m.data : QDateTime::currentDateTime())
        .bind(QStringLiteral("id_cliente_fornecedor"), m.id_cliente_fornecedor)
        .bind(QStringLiteral("id_nf"), m.id_nf)
        .bind(QStringLiteral("id_tipo"), m.id_tipo)
        .bind(QStringLiteral("nf_entrada"), texto(m.nf_entrada))
        .bind(QStringLiteral("nf_saida"), texto(m.nf_saida))
        .bind(QStringLiteral("ETM_NFE_ID"), inteiro(m.ETM_NFE_ID))
        .bind(QStringLiteral("ETM_NFI_ID"), inteiro(m.ETM_NFI_ID))
        .bind(QStringLiteral("ESM_COR"), inteiro(m.ESM_COR))
        .bind(QStringLiteral("ESM_TAMANHO"), inteiro(m.ESM_TAMANHO))
        .bind(QStringLiteral("lote_tipo"), texto(m.lote_tipo))
        .bind(QStringLiteral("lote"), texto(m.lote))
        .bind(QStringLiteral("lote_materia_prima"), texto(m.lote_materia_prima))
        .bind(QStringLiteral("lote_data_vencimento"), dataOuNulo(m.lote_data_vencimento))
        .bind(QStringLiteral("data_fabricacao"), dataOuNulo(m.data_fabricacao))
        .bind(QStringLiteral("preco_maximo_consumidor"), m.preco_maximo_consumidor > 0
                                                             ? QVariant(m.preco_maximo_consumidor)
                                                             : QVariant(QMetaType::fromType<double>()));
    q.exec();
    return id;
}

namespace {
void chamarProcedimento(const QString& nome, const TEstoqueBaixa& b)
{
    // nome is one of the two procedure names of this file.
    Query q;
    // The name is put into the text because a procedure name cannot be a bound value. The
    // arguments of a CALL are matched by position, so the placeholders must stay in the
    // procedure's parameter order; the order of the binds below is free.
    q.prepare(QStringLiteral("CALL %1(:p_id_produto, :p_entrada_fisico, :p_saida_fisico, "
                             ":p_entrada_uni_financeiro, :p_saida_uni_financeiro, :p_id_cliente_fornecedor, "
                             ":p_id_nf, :p_id_tipo)")
                  .arg(nome));
    q.bind(QStringLiteral("p_id_produto"), b.p_id_produto)
        .bind(QStringLiteral("p_entrada_fisico"), b.p_entrada_fisico)
        .bind(QStringLiteral("p_saida_fisico"), b.p_saida_fisico)
        .bind(QStringLiteral("p_entrada_uni_financeiro"), b.p_entrada_uni_financeiro)
        .bind(QStringLiteral("p_saida_uni_financeiro"), b.p_saida_uni_financeiro)
        .bind(QStringLiteral("p_id_cliente_fornecedor"), b.p_id_cliente_fornecedor)
        .bind(QStringLiteral("p_id_nf"), b.p_id_nf)
        .bind(QStringLiteral("p_id_tipo"), b.p_id_tipo);
    q.exec();
}
} // namespace

// Passes entry and exit on as given: nothing here looks up the type's direction or clears the
// opposite side, as MovimentarEstoque does.
void TDM_Estoque::EstoqueBaixa(const TEstoqueBaixa& b)
{
    chamarProcedimento(QStringLiteral("estoque_movimento_pro"), b);
}

// Takes the same arguments as EstoqueBaixa and differs only in the procedure called. The structure
// is passed without a lot text or an expiry date.
void TDM_Estoque::EstoqueBaixaLote(const TEstoqueBaixa& b)
{
    chamarProcedimento(QStringLiteral("estoque_movimento_pro_lote"), b);
}

// Stores the buffered cells under the movement CodigoBaixa, which must already exist. An empty
// buffer writes nothing, and a cell with quantity 0 is written like the others. The inserts open
// no unit of their own, so the caller has to hold one to keep cells and movement together. The
// buffer is left filled; refill it before the next movement.
void TDM_Estoque::InserirGrade(int CodigoBaixa)
{
    DataSet& g = *cdsEstoqueMovimentoGrade;
    for (int i = 0; i < g.recordCount(); ++i)
        Query::execute(QStringLiteral("INSERT INTO ESTOQUE_MOVIMENTO_GRADE (esg_esm_id, esg_grl_id, esg_grc_id, "
                                      "esg_quantidade) VALUES (:esm, :grl, :grc, :qtd)"),
                       {{QStringLiteral("esm"), CodigoBaixa},
                        {QStringLiteral("grl"), g.valueAt(i, QStringLiteral("Linha"))},
                        {QStringLiteral("grc"), g.valueAt(i, QStringLiteral("Coluna"))},
                        {QStringLiteral("qtd"), g.valueAt(i, QStringLiteral("Quantidade"))}});
}

// Cell quantities carry no direction, so the sign comes from the movement they belong to. An entry
// with 10 in a cell and an exit with 4 in the same cell give 10 - 4 = 6. A cell that comes out at
// 0 is still returned.
std::unique_ptr<DataSet> TDM_Estoque::EstoqueGrade(int IdProduto)
{
    return AbrirConsulta(QStringLiteral(
                     "SELECT g.esg_grl_id AS Linha, g.esg_grc_id AS Coluna, "
                     "SUM(CASE WHEN COALESCE(m.entrada_fisico, 0) > 0 THEN g.esg_quantidade "
                     "WHEN COALESCE(m.saida_fisico, 0) > 0 THEN -g.esg_quantidade ELSE 0 END) AS Quantidade "
                     "FROM estoque_movimento_grade g INNER JOIN estoque_movimento m ON m.id = g.esg_esm_id "
                     "WHERE m.id_produto = :id_produto GROUP BY g.esg_grl_id, g.esg_grc_id"),
                 {{QStringLiteral("id_produto"), IdProduto}});
}

// Returns the cells of a single movement as stored, without the sign that EstoqueGrade applies.
std::unique_ptr<DataSet> TDM_Estoque::EstoqueGradeItem(int IdEstoqueItem)
{
    return AbrirConsulta(QStringLiteral("SELECT esg_grl_id AS Linha, esg_grc_id AS Coluna, esg_quantidade AS Quantidade "
                                "FROM estoque_movimento_grade WHERE esg_esm_id = :id"),
                 {{QStringLiteral("id"), IdEstoqueItem}});
}

// Quantity of one lot still free: entries minus exits minus what open exit notes reserve. The
// invoice-lot row passed in is left out of the reservations, so a line being edited does not
// compete with itself. With 100 in, 30 out, 20 reserved by other lines and 15 by this one, the
// answer is 50.
double TDM_Estoque::GetEstoqueLote(int CodigoProduto, int CodigoNotaFiscalItemLote, const QString& Lote)
{
    Query q;
    q.prepare(QString::fromLatin1(kSqlLote).arg(QStringLiteral(" AND lote = :lote "), QString()));
    // The product is bound three times because each part of the UNION has its own placeholder.
    q.bind(QStringLiteral("id_produto1"), CodigoProduto)
        .bind(QStringLiteral("id_produto2"), CodigoProduto)
        .bind(QStringLiteral("id_produto3"), CodigoProduto)
        .bind(QStringLiteral("nfl_id1"), CodigoNotaFiscalItemLote)
        .bind(QStringLiteral("lote"), Lote);
    q.exec();
    // No row means the lot has neither movements nor reservations for this product, which counts
    // as a balance of 0.
    if (!q.next())
        return 0;
    return q.value(QStringLiteral("entrada")).toDouble() - q.value(QStringLiteral("saida")).toDouble() -
           q.value(QStringLiteral("reservado")).toDouble();
}

// Lists the product's lots with their balances, using the same statement as GetEstoqueLote but
// matching part of the lot text instead of the whole. Lots with nothing left are listed too, since
// no condition tests the balance.
void TDM_Estoque::AbrirLoteProdutoEstoque(int CodigoProduto, int CodigoNotaFiscalItemLote, const QString& lote,
                                          const QDate& de, const QDate& ate)
{
    DataSet& ds = *CDS_Lote_Produto_Estoque;
    // The set of parameters changes from call to call, so a :lote or :de bound last time must be
    // cleared before the new statement is set.
    ds.close();
    ds.clearParams();
    const bool porLote = !lote.isEmpty();
    // The expiry period needs both dates; with just one of them valid the list is not limited by
    // date.
    const bool porData = de.isValid() && ate.isValid();
    ds.setSql(QString::fromLatin1(kSqlLote)
                  .arg(porLote ? QStringLiteral(" and (lote like :lote ESCAPE '\\\\') ") : QString(),
                       porData ? QStringLiteral(" having (vencimento between :de and :ate) ") : QString()));
    ds.setParam(QStringLiteral("id_produto1"), CodigoProduto);
    ds.setParam(QStringLiteral("id_produto2"), CodigoProduto);
    ds.setParam(QStringLiteral("id_produto3"), CodigoProduto);
    ds.setParam(QStringLiteral("nfl_id1"), CodigoNotaFiscalItemLote);
    // A value is bound only when its condition was inserted above, so these tests must stay the
    // same as the ones that build the statement.
    if (porLote)
        ds.setParam(QStringLiteral("lote"), PadraoContem(lote));
    if (porData) {
        ds.setParam(QStringLiteral("de"), QDateTime(de, QTime(0, 0)));
        // Runs to the last millisecond of the day, so a lot whose expiry carries a time on the
        // final day is still included.
        ds.setParam(QStringLiteral("ate"), QDateTime(ate, QTime(23, 59, 59, 999)));
    }
    ds.open();
}

// Tells whether the lot ever moved for this product. Exits count as well as entries, and a lot
// already used up still exists.
bool TDM_Estoque::LoteProdutoExiste(int CodigoProduto, const QString& Lote)
{
    return Query::scalar(QStringLiteral("SELECT 1 FROM ESTOQUE_MOVIMENTO WHERE lote = :lote AND id_produto = :id_produto "
                                        "LIMIT 1"),
                         {{QStringLiteral("lote"), Lote}, {QStringLiteral("id_produto"), CodigoProduto}})
        .isValid();
}

// Returns an empty text for an unknown type; MovimentarEstoque relies on this to refuse the
// movement.
QString TDM_Estoque::GetEstoqueTipo(int IdTipo)
{
    const QVariant v = Query::scalar(QStringLiteral("SELECT tipo FROM estoque_tipo WHERE id = :p_id_tipo "),
                                     {{QStringLiteral("p_id_tipo"), IdTipo}});
    return v.isValid() ? v.toString() : QString();
}

// When several types of the direction are marked as primary, the lowest id wins, so the choice is
// stable. Returns 0 when there is none.
int TDM_Estoque::GetEstoqueTipoPrimario(const QString& tipo)
{
    return Query::scalar(QStringLiteral("SELECT id FROM estoque_tipo WHERE tipo = :tipo AND pri = 's' ORDER BY id LIMIT 1"),
                         {{QStringLiteral("tipo"), tipo}})
        .toInt();
}

// The caller owns the returned dataset and must test it for rows, since an unknown id yields an
// empty one.
std::unique_ptr<DataSet> TDM_Estoque::GetMateriaPrima(int CodigoProduto)
{
    return AbrirConsulta(QStringLiteral("SELECT * FROM materia_prima WHERE id = :id"), {{QStringLiteral("id"), CodigoProduto}});
}

bool TDM_Estoque::GetMateriaPrimaPossuiLote(int Codigo)
{
    auto q = GetMateriaPrima(Codigo);
    // The test for rows comes before the field is read. An unknown product, or any flag other than
    // "S", counts as not controlled by lot.
    return !q->isEmpty() && q->value(QStringLiteral("controlar_lote")).toString() == QLatin1String("S");
}

std::unique_ptr<DataSet> TDM_Estoque::GetNCM(const QString& Codigo)
{
    return AbrirConsulta(QStringLiteral("SELECT * FROM nf_ncm WHERE CODIGO = :CODIGO"), {{QStringLiteral("CODIGO"), Codigo}});
}

// This is the cost kept on the product's own record, whereas the next two methods derive a cost
// from movements. A missing product or an empty cost gives 0.
double TDM_Estoque::GetPrecoCusto(int IdProduto)
{
    return Query::scalar(QStringLiteral("SELECT PRT_PRECO_CUSTO FROM MATERIA_PRIMA WHERE ID = :ID"),
                         {{QStringLiteral("ID"), IdProduto}})
        .toDouble();
}

// Orders by date before id, so an entry recorded later under an earlier date does not replace the
// cost. If movement 10 of day 5 cost 8.00 and movement 11 of day 3 cost 7.00, the answer is 8.00.
// Any entry type counts, and 0 means there was no entry.
double TDM_Estoque::GetUltimoPrecoCusto(int CodigoProduto)
{
    // The latest entry's unit value: the cost is what the product was last bought or made for.
    return Query::scalar(QStringLiteral("SELECT entrada_uni_financeiro FROM estoque_movimento "
                                        "WHERE id_produto = :id_produto AND COALESCE(entrada_fisico, 0) > 0 "
                                        "ORDER BY data DESC, id DESC LIMIT 1"),
                         {{QStringLiteral("id_produto"), CodigoProduto}})
        .toDouble();
}

// Differs from GetUltimoPrecoCusto in two ways: only primary entry types count, and the highest id
// wins whatever its date. In the example there, with both movements of a primary type, this
// returns 7.00.
double TDM_Estoque::GetPrecoCustoUltimaEntrada(int IdProduto)
{
    return Query::scalar(QStringLiteral("SELECT m.entrada_uni_financeiro FROM estoque_movimento m "
                                        "INNER JOIN estoque_tipo t ON t.id = m.id_tipo "
                                        "WHERE m.id_produto = :id AND m.entrada_fisico > 0 AND t.tipo = 'Entrada' "
                                        "AND t.pri = 's' ORDER BY m.id DESC LIMIT 1"),
                         {{QStringLiteral("id"), IdProduto}})
        .toDouble();
}

TUltimoPreco TDM_Estoque::GetUltimoPreco(int IdProduto)
{
    // Column names cannot be bound, so the column is placed into the text; it comes from the two
    // fixed names passed below. The latest movement of a primary type in that direction supplies
    // the price, and 0 stands for no such movement.
    auto ultimo = [IdProduto](const char* coluna, const char* tipo) {
        return arred4(Query::scalar(QStringLiteral("SELECT m.%1 FROM estoque_movimento m "
                                                   "INNER JOIN estoque_tipo t ON t.id = m.id_tipo "
                                                   "WHERE m.id_produto = :id AND t.tipo = :tipo AND t.pri = 's' "
                                                   "ORDER BY m.id DESC LIMIT 1")
                                        .arg(QLatin1String(coluna)),
                                    {{QStringLiteral("id"), IdProduto}, {QStringLiteral("tipo"), QLatin1String(tipo)}}));
    };
    TUltimoPreco r;
    r.ultimo_preco_venda_db = ultimo("saida_uni_financeiro", "Saida");
    r.ultimo_preco_compra_db = ultimo("entrada_uni_financeiro", "Entrada");
    return r;
}

// Reads the running balance stored on the product's newest movement and adds nothing up, so it is
// only as current as that column. EstoqueVerifica computes the balance from the movements instead.
double TDM_Estoque::VerificaEstoque(int IdProduto)
{
    return arred4(Query::scalar(QStringLiteral("SELECT estoque_atual_fisico FROM estoque_movimento "
                                               "WHERE id_produto = :id ORDER BY id DESC LIMIT 1"),
                                {{QStringLiteral("id"), IdProduto}}));
}

// Adds up the product's whole history. With no movements both sums are NULL, and COALESCE turns
// the difference into 0.
double TDM_Estoque::EstoqueVerifica(int IdProduto)
{
    return Query::scalar(QStringLiteral("SELECT COALESCE(SUM(entrada_fisico) - SUM(saida_fisico), 0) "
                                        "FROM estoque_movimento WHERE id_produto = :id_produto"),
                         {{QStringLiteral("id_produto"), IdProduto}})
        .toDouble();
}

// This is the code of the product with the highest id, not the highest code. The text is empty
// when there are no products.
QString TDM_Estoque::GetUltimoCodigoProduto()
{
    return Query::scalar(QStringLiteral("select codigo from materia_prima where id=(SELECT MAX(id) FROM materia_prima)"))
        .toString();
}

// Runs the get_lastid procedure and returns the first column of its first row. Both statements
// have to use the connection c, because session variables are visible only to the session that set
// them.
qlonglong TDM_Estoque::GetLastId(const QString& tabela, const QString& campo_tmp, const QString& campo_id,
                                 const QString& valor_temp, zel::db::Connection& c)
{
    // The driver reads no result set of a CALL run as a prepared statement: the arguments are
    // bound into session variables and the CALL, a fixed text, runs plain.
    Query args(c);
    args.prepare(QStringLiteral("SET @zel_tabela = :tabela, @zel_campo_tmp = :campo_tmp, @zel_campo_id = :campo_id, "
                                "@zel_valor_temp = :valor_temp"));
    args.bind(QStringLiteral("tabela"), tabela)
        .bind(QStringLiteral("campo_tmp"), campo_tmp)
        .bind(QStringLiteral("campo_id"), campo_id)
        .bind(QStringLiteral("valor_temp"), valor_temp);
    args.exec();
    // A plain QSqlQuery is used so that exec with a text runs the CALL unprepared. Its failure is
    // converted by errorOf, since this object does not raise the database exception by itself.
    QSqlQuery q(c.database());
    if (!q.exec(QStringLiteral("CALL `get_lastid`(@zel_tabela, @zel_campo_tmp, @zel_campo_id, @zel_valor_temp)")))
        throw zel::db::errorOf(q.lastError());
    // Stays 0 when the procedure returns no row, so a caller can tell that no id was found.
    qlonglong id = 0;
    if (q.next())
        id = q.value(0).toLongLong();
    // A CALL leaves its status result behind; read it so the session takes the next statement.
    while (q.nextResult()) {
    }
    return id;
}

// Counts the other products that use this code. The product being edited is left out by its id, so
// saving it unchanged finds no duplicate; any result above 0 means the code is taken.
int TDM_Estoque::VerificaCodigoProduto(const QString& codigo, int id)
{
    return Query::scalar(QStringLiteral("SELECT count(id) as n FROM materia_prima WHERE codigo=:codigo  and id<>:id"),
                         {{QStringLiteral("codigo"), codigo}, {QStringLiteral("id"), id}})
        .toInt();
}

// Rebuilds the stock as it stood at the end of the given day: quantity and value from the
// movements up to then, and as cost the unit value of the latest entry by that day. The date limit
// sits in the join and not in a WHERE, so products without movements remain listed with zeros.
void TDM_Estoque::AbrirInventario(const QDate& data)
{
    // Every selected column is grouped or aggregated.
    DataSet& ds = *CDS_Invetario;
    ds.close();
    ds.setSql(QStringLiteral(
        "SELECT p.id, p.nome, p.codigo, p.uni_medida, p.codigo_barras, "
        "COALESCE((SELECT e.entrada_uni_financeiro FROM estoque_movimento e WHERE e.id_produto = p.id "
        "AND e.entrada_fisico > 0 AND e.data < :ate1 ORDER BY e.data DESC, e.id DESC LIMIT 1), 0) AS preco_custo, "
        "COALESCE(SUM(m.entrada_financeiro) - SUM(m.saida_financeiro), 0) AS saldo_custo, "
        "COALESCE(SUM(m.entrada_fisico) - SUM(m.saida_fisico), 0) AS saldo_fisico "
        "FROM materia_prima p LEFT JOIN estoque_movimento m ON m.id_produto = p.id AND m.data < :ate2 "
        "GROUP BY p.id, p.nome, p.codigo, p.uni_medida, p.codigo_barras ORDER BY p.nome"));
    // The limit is midnight of the following day and the comparisons are strict, so a movement at
    // 23:59 on the chosen day counts and one at 00:00 on the next does not.
    const QDateTime ate(data.addDays(1), QTime(0, 0));
    ds.setParam(QStringLiteral("ate1"), ate);
    ds.setParam(QStringLiteral("ate2"), ate);
    ds.open();
}

// Reopens both alert lists from one view. A limit that is NULL or 0 means the product is not
// watched, and a NULL balance counts as 0. The comparisons are strict: with a minimum of 10, a
// balance of 10 is not listed and one of 9 is.
void TDM_Estoque::AbrirEstoqueMinimoMaximo()
{
    const QString base = QStringLiteral("SELECT id, nome, codigo, uni_medida, codigo_barras, saldo_fisico, "
                                        "PRT_ESTOQUE_MINIMO, PRT_ESTOQUE_MAXIMO, f_tipo FROM V_MATERIA_PRIMA_ESTOQUE ");
    CDS_Estoque_Minimo->close();
    CDS_Estoque_Minimo->setSql(base + QStringLiteral("WHERE COALESCE(PRT_ESTOQUE_MINIMO, 0) <> 0 AND "
                                                     "COALESCE(PRT_ESTOQUE_MINIMO, 0) > COALESCE(saldo_fisico, 0)"));
    CDS_Estoque_Minimo->open();
    CDS_Estoque_Maximo->close();
    CDS_Estoque_Maximo->setSql(base + QStringLiteral("WHERE COALESCE(PRT_ESTOQUE_MAXIMO, 0) <> 0 AND "
                                                     "COALESCE(PRT_ESTOQUE_MAXIMO, 0) < COALESCE(saldo_fisico, 0)"));
    CDS_Estoque_Maximo->open();
}

// Creates the module on first use and returns the same one afterwards. The module has no parent
// object, so it lives until DestruirDM_Estoque or the end of the program.
TDM_Estoque& DM_Estoque()
{
    auto& dm = instancia();
    if (!dm)
        dm = std::make_unique<TDM_Estoque>();
    return *dm;
}

// References and dataset pointers taken from the module become invalid here. A later call to
// DM_Estoque builds a fresh one, with its datasets back at their starting state.
void DestruirDM_Estoque()
{
    instancia().reset();
}

// Sends the pending deletes of rows and columns in one unit, so a failure in the columns also
// undoes the rows. A dataset that is not open has nothing pending and is skipped.
void TDM_Estoque::AplicarGrade()
{
    zel::db::runUnit(zel::db::Connection::shared(), [this] {
        if (cdsGradeLinha->active())
            cdsGradeLinha->applyUpdates();
        if (cdsGradeColuna->active())
            cdsGradeColuna->applyUpdates();
    });
}

void TDM_Estoque::CancelarGrade()
{
    // Read again: the rows deleted in the dialog come back as stored.
    for (DataSet* ds : {cdsGradeLinha, cdsGradeColuna})
        if (ds->active()) {
            // The pending changes are dropped before the reading, so that the refresh starts from
            // a set with nothing left to apply.
            ds->cancelUpdates();
            ds->refresh();
        }
}

// Sends the band deletes that were held back since the table dialog was opened; while the bands
// are closed this does nothing.
void TDM_Estoque::AplicarTabelaProduto()
{
    zel::db::runUnit(zel::db::Connection::shared(), [this] {
        if (cdsTabelaProdutoItem->active())
            cdsTabelaProdutoItem->applyUpdates();
    });
}

// Counterpart of AplicarTabelaProduto: discards the held deletes and reads the bands of the
// current table again, so the removed ones reappear.
void TDM_Estoque::CancelarTabelaProduto()
{
    if (cdsTabelaProdutoItem->active()) {
        cdsTabelaProdutoItem->cancelUpdates();
        cdsTabelaProdutoItem->refresh();
    }
}
