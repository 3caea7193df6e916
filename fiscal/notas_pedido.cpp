// Notes from sales orders: the header made from the order and the NF parameters, one item per
// order item with the product's tax settings and amounts, and the installation of these writes in
// the order import of the commercial area (which sits below this one).
#include "fiscal/notas_pedido.h"

#include "app/util_sequencias.h"
#include "commercial/importacao/importacao_venda.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/escrita_nf.h"
#include "fiscal/estoque_nf.h"
#include "fiscal/imposto_pedido.h"
#include "fiscal/item_padrao.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>
#include <QStringList>
#include <QTime>
#include <memory>
#include <utility>

using zel::db::DataSet;
using zel::db::DbError;
using zel::db::Query;

namespace {

QVariant nulo() { return QVariant(); }

QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

void recusar(const QString& texto)
{
    zel::ui::Dialogs::instance().message(QStringLiteral("Mensagem do Sistema"), texto, zel::ui::Icon::Warning,
                                         zel::ui::BtnOk);
    throw zel::ui::SilentAbort();
}

// The company's state and regime and the tax parameters, as the items of a note read them.
const char* const kEmpresaETributacao =
    "(SELECT E.uf FROM empresa M INNER JOIN cidades C ON C.id = M.id_cidade "
    "INNER JOIN estados E ON E.id = C.id_estado ORDER BY M.id LIMIT 1) AS empresa_uf, "
    "(SELECT EMP_CRT FROM V_EMPRESA LIMIT 1) AS crt, "
    "(SELECT PTT_TIPO_TRIBUTACAO FROM PARAMETRO_TRIBUTACAO ORDER BY PTT_ID LIMIT 1) AS tipo_tributacao, "
    "(SELECT PTT_CALCULAR_ICMS_UF_DEST FROM PARAMETRO_TRIBUTACAO ORDER BY PTT_ID LIMIT 1) AS difal";

// The item keys InserirNF took with the note made last on this session, for the import that made it.
struct ChavesItens {
    int nota = 0, primeira = 0, quantas = 0;
};
ChavesItens& chavesItensReservadas()
{
    static ChavesItens c;
    return c;
}

// The header's reading of the note made last on this session, for the import that made it.
QVariantMap& ultimoCabecalho()
{
    static QVariantMap m;
    return m;
}

// The refusal of a parameters' CFOP missing from the CFOP list: the note editor reads the note with
// its CFOP row, and a code missing there would make a note that cannot be opened.
void recusarCFOPNaoCadastrado(int cfop)
{
    recusar(QStringLiteral("O CFOP %1 dos Parâmetros da Nota Fiscal não está cadastrado. Favor cadastrá-lo em "
                           "Fiscal > CFOP.\rOperação não realizada.")
                .arg(cfop));
}

// The automatic number of a note made from an order, empty when none is taken. numeraModelo: whether
// a parameters row numbers the parameters' model, already read.
QString numeroAutomatico(TDMManutencaoFiscal& dm, const DataSet& par, bool numeraModelo)
{
    if (par.isEmpty() || par.value(QStringLiteral("PNF_TPNF")).toInt() == 2)
        return QString();
    int numero = -1;
    // The parameters' model and series, as the numbering would read them again.
    const QString modelo = par.value(QStringLiteral("PNF_MOD")).toString();
    const QString serie = par.value(QStringLiteral("PNF_SERIE")).toString();
    if (par.value(QStringLiteral("PNF_TPEMIS")).toInt() != 3) {
        if (!numeraModelo)
            return QString();
        numero = dm.GerarCodigoAutomaticamente(false, modelo, serie);
    } else {
        if (!dm.PossuiCodigoAutomaticamenteSCAN())
            return QString();
        numero = dm.GerarCodigoAutomaticamenteSCAN(true, modelo, serie);
    }
    return numero < 0 ? QString() : TDMManutencaoFiscal::FormatarNumeroNotaFiscal(numero);
}

// What the running order import wrote: the note it made (0: none) and whether a product of its
// items keeps its stock by batch. Set again at each import's start (TipoNFParametros).
struct ImportacaoAtual {
    int notaNova = 0;
    bool itensComLote = false;
    // What the items of the new note read with the note, as the header read it (the note's
    // participant, its indicators, the company and the tax parameters), valid in the transaction
    // that made the note only: a unit run again makes the note anew.
    QVariantMap contexto;
    quint64 transacao = 0;
    // The keys taken with the note for its items (valid as contexto is), until the items take them.
    int primeiraChaveItem = 0, chavesItem = 0;
};
ImportacaoAtual& importacaoAtual()
{
    static ImportacaoAtual a;
    return a;
}

void executar(bool Transacao, const QString& motivo, const std::function<void()>& corpo)
{
    if (Transacao)
        zel::fiscal::EscreverNF(true, motivo, corpo);
    else
        corpo();
}

} // namespace

namespace zel::fiscal {

void ConferirParametrosNotaPedido(const DataSet& par, bool conferirCFOP)
{
    auto valor = [&](const char* c) { return par.isEmpty() ? QVariant() : par.value(QLatin1String(c)); };
    QStringList faltam;
    if (texto(valor("PNF_MOD")).isEmpty())
        faltam << QStringLiteral("Modelo");
    if (texto(valor("PNF_SERIE")).isEmpty())
        faltam << QStringLiteral("Série");
    if (valor("PNF_CFOP").toInt() <= 0)
        faltam << QStringLiteral("CFOP");
    if (valor("PNF_TPNF").isNull())
        faltam << QStringLiteral("Tipo de Operação");
    if (valor("PNF_TPEMIS").toInt() <= 0)
        faltam << QStringLiteral("Tipo de Emissão");
    if (!faltam.isEmpty())
        recusar(QStringLiteral("Os Parâmetros da Nota Fiscal não estão preenchidos (") + faltam.join(QStringLiteral(", ")) +
                QStringLiteral("). Favor preencher em Fiscal > Parâmetros da NF.\rOperação não realizada."));
    if (!conferirCFOP)
        return;
    const int cfop = valor("PNF_CFOP").toInt();
    if (Query::scalarPrepared(QStringLiteral("SELECT COUNT(*) FROM CFOP WHERE CFO_ID = ?"), {cfop},
                              zel::db::Connection::shared())
            .toInt() == 0)
        recusarCFOPNaoCadastrado(cfop);
}

} // namespace zel::fiscal

int TDMManutencaoFiscal::GetNotaFiscalUltimoItem(int CodigoNotaFiscal)
{
    return escalar(QStringLiteral("SELECT COALESCE(MAX(COALESCE(NFI_NITEM, 0)), 0) FROM NOTA_FISCAL_ITEM "
                                  "WHERE NFI_NFE_ID = :NFE_ID"),
                   {{QStringLiteral("NFE_ID"), CodigoNotaFiscal}})
        .toInt();
}

namespace {

// What InserirNF's header reads of the order beside the parameters' checks (read with the
// parameters, or on its own): the order (VND_*), the customer's destination indicator and count of
// rows, its state and IE indicator; then come the company and the tax parameters. The customer's
// columns by subselects, so a customer of several rows makes no more rows of the reading.
const char* const kCabecalhoVenda =
    "v.*, "
    "(SELECT CASE WHEN P.PRT_EXTERIOR = 'S' THEN 3 WHEN P.PRT_ESTADO <> E.EMP_UF THEN 2 ELSE 1 "
    "END FROM PARTICIPANTE P LEFT JOIN V_EMPRESA E ON 1 = 1 WHERE P.PRT_ID = v.VND_PRT_CLIENTE_ID "
    "LIMIT 1) AS zel_indicador, "
    "(SELECT COUNT(*) FROM PARTICIPANTE P WHERE P.PRT_ID = v.VND_PRT_CLIENTE_ID) AS zel_participantes, "
    "(SELECT P.PRT_EXTERIOR FROM PARTICIPANTE P WHERE P.PRT_ID = v.VND_PRT_CLIENTE_ID LIMIT 1) AS exterior, "
    "(SELECT P.PRT_ESTADO FROM PARTICIPANTE P WHERE P.PRT_ID = v.VND_PRT_CLIENTE_ID LIMIT 1) AS estado, "
    "(SELECT P.PRT_INDICADO_IE FROM PARTICIPANTE P WHERE P.PRT_ID = v.VND_PRT_CLIENTE_ID LIMIT 1) AS indie, ";

QVariantMap linhaAtual(const DataSet& ds)
{
    QVariantMap m;
    for (int i = 0; i < ds.fieldCount(); ++i)
        m.insert(ds.fieldAt(i).name(), ds.fieldAt(i).value());
    return m;
}

} // namespace

namespace zel::fiscal {

std::unique_ptr<DataSet> LerParametrosComVenda(int CodigoVenda)
{
    // Each parameters row (as GetParametros reads them, in their order) with what the header of
    // the order's note reads: whether the row's CFOP is registered, whether its model is numbered,
    // and the order's columns.
    return zel::db::AbrirConsulta(
        QStringLiteral("SELECT pn.*, (SELECT COUNT(*) FROM CFOP WHERE CFO_ID = pn.PNF_CFOP) AS zel_cfop, "
                       "(SELECT 1 FROM PARAMETRO_NOTA_FISCAL WHERE PNF_NUMERO_MOD = TRIM(pn.PNF_MOD) LIMIT 1) "
                       "AS zel_numera, ") +
            QLatin1String(kCabecalhoVenda) + QLatin1String(kEmpresaETributacao) +
            QStringLiteral(" FROM PARAMETRO_NOTA_FISCAL pn LEFT JOIN VENDA v ON v.VND_ID = :venda ORDER BY pn.PNF_ID"),
        {{QStringLiteral("venda"), CodigoVenda}}, &zel::db::Connection::shared());
}

} // namespace zel::fiscal

int TDMManutencaoFiscal::InserirNF(int CodigoVenda, const DataSet& QryParametro, bool Transacao, bool ConferirCFOP,
                                   const QVariantMap* LinhaVenda, int ChavesDeItens)
{
    int id = -1;
    executar(Transacao, QStringLiteral("Não foi possível inserir a Nota Fiscal. Motivo: "), [&] {
        const bool temPar = !QryParametro.isEmpty();
        auto par = [&](const char* c) { return temPar ? QryParametro.value(QLatin1String(c)) : nulo(); };
        // What the header reads, in one reading kept prepared on the session: the order, whether
        // the parameters' CFOP is registered and their model numbered, and the customer's
        // destination indicator. The order's columns are VND_*; the rest is named zel_*.
        const QVariantMap linhaVenda = LinhaVenda ? *LinhaVenda : Query::rowPrepared(
            QStringLiteral("SELECT z.zel_cfop, z.zel_numera, ") + QLatin1String(kCabecalhoVenda) +
                QLatin1String(kEmpresaETributacao) +
                QStringLiteral(" FROM (SELECT (SELECT COUNT(*) FROM CFOP WHERE CFO_ID = ?) AS zel_cfop, "
                               "(SELECT 1 FROM PARAMETRO_NOTA_FISCAL WHERE PNF_NUMERO_MOD = ? LIMIT 1) AS zel_numera) z "
                               "LEFT JOIN VENDA v ON v.VND_ID = ?"),
            {par("PNF_CFOP").toInt(), texto(par("PNF_MOD")), CodigoVenda}, conexao());
        if (ConferirCFOP && linhaVenda.value(QStringLiteral("zel_cfop")).toInt() == 0)
            recusarCFOPNaoCadastrado(par("PNF_CFOP").toInt());
        if (linhaVenda.value(QStringLiteral("VND_ID")).isNull())
            throw DbError(QStringLiteral("Pedido de venda %1 não encontrado.").arg(CodigoVenda));
        const QVariantMap* venda = &linhaVenda;
        // Without a parameters row the note is an open exit note of model 55, as the order screens expect.
        const int tpnf = temPar && !par("PNF_TPNF").isNull() ? par("PNF_TPNF").toInt() : 1;
        const int tpemis = par("PNF_TPEMIS").toInt();
        const QDateTime agora = QDateTime::currentDateTime();
        const QVariant cliente = venda->value(QStringLiteral("VND_PRT_CLIENTE_ID"));

        QVariantMap p;
        // With the keys of the items that follow, when the caller tells how many: both counters
        // in one statement.
        chavesItensReservadas() = {};
        if (ChavesDeItens > 0) {
            const QList<int> primeiras = TUtil::ProximosCodigos(
                conexao(), {{QStringLiteral("GEN_NOTA_FISCAL_ID"), QStringLiteral("NOTA_FISCAL"), QStringLiteral("NFE_ID"), 1},
                            {QStringLiteral("GEN_NOTA_FISCAL_ITEM_ID"), QStringLiteral("NOTA_FISCAL_ITEM"),
                             QStringLiteral("NFI_ID"), ChavesDeItens}});
            id = primeiras[0];
            chavesItensReservadas() = {id, primeiras[1], ChavesDeItens};
        } else {
            id = TUtil::ProximoCodigo(conexao(), QStringLiteral("GEN_NOTA_FISCAL_ID"), QStringLiteral("NOTA_FISCAL"),
                                      QStringLiteral("NFE_ID"));
        }
        p[QStringLiteral("NFE_ID")] = id;
        for (const char* c : {"CFOP", "INDPAG", "SERIE", "TPEMIS", "FINNFE", "INDFINAL", "INDPRES"})
            p[QStringLiteral("NFE_") + QLatin1String(c)] = par((QByteArrayLiteral("PNF_") + c).constData());
        p[QStringLiteral("NFE_MOD")] = temPar ? par("PNF_MOD") : QVariant(QStringLiteral("55"));
        p[QStringLiteral("NFE_TPNF")] = tpnf;
        const QVariant indicadorLido = linhaVenda.value(QStringLiteral("zel_indicador"));
        const int indicador = cliente.isNull() || indicadorLido.isNull() ? -1 : indicadorLido.toInt();
        p[QStringLiteral("NFE_IDDEST")] = indicador > 0 ? QVariant(indicador) : par("PNF_IDDEST");
        p[QStringLiteral("NFE_NNF")] = numeroAutomatico(*this, QryParametro, !linhaVenda.value(QStringLiteral("zel_numera")).isNull());
        p[QStringLiteral("NFE_DEMI")] = agora.date();
        p[QStringLiteral("NFE_DATA_REGISTRO")] = agora.date();
        p[QStringLiteral("NFE_DSAIENT")] = agora.date();
        p[QStringLiteral("NFE_HEMI")] = agora;
        p[QStringLiteral("NFE_HSAIENT")] = agora.time();
        for (const char* c : {"NFE_CHAVE", "NFE_INFADFISCO", "NFE_NFCPL", "NFE_CRIADO_POR", "NFE_ALTERADO_POR"})
            p[QLatin1String(c)] = QString(QLatin1String(""));
        if (temPar && tpemis != 1) {
            p[QStringLiteral("NFE_DHCONT")] = agora.date();
            p[QStringLiteral("NFE_HCONT")] = agora.time();
            p[QStringLiteral("NFE_XJUST")] =
                QStringLiteral("Emissão de Nota Fiscal em Contigência devido a divergências no cadastro.");
        }
        p[QStringLiteral("NFE_PRT_ID")] = cliente;
        p[QStringLiteral("NFE_VENDEDOR_PRT_ID")] = venda->value(QStringLiteral("VND_FUN_ID"));
        p[QStringLiteral("NFE_COMPRA_XPED")] = QString::number(CodigoVenda);
        p[QStringLiteral("NFE_TIPO_CADASTRO")] = QStringLiteral("M");
        for (const char* c : {"NFE_ENT_ENDERECO", "NFE_RET_ENDERECO", "NFE_EXTEPORANEA", "NFE_POSSUI_RETENCAO",
                              "NFE_RETTRANSP_VSERV_POSSUI", "NFE_VOL_POSSUI", "NFE_ENVIO_DPEC", "NFE_REBOQUE_POSSUI"})
            p[QLatin1String(c)] = QStringLiteral("N");
        for (const char* c : {"NFE_VRETPIS", "NFE_VRETCOFINS", "NFE_VRETCSLL", "NFE_VBCIRRF", "NFE_VIRRF",
                              "NFE_VBCRETPREV", "NFE_VRETPREV"})
            p[QLatin1String(c)] = 0;
        p[QStringLiteral("NFE_TRANSP_MODFRETE")] = venda->value(QStringLiteral("VND_TIPO_FRETE"));
        const QVariant transp = venda->value(QStringLiteral("VND_PRT_TRANSPORTADORA_ID"));
        // The order screens store 0 for "no carrier".
        p[QStringLiteral("NFE_TRANSP_PRT_ID")] = transp.isNull() || transp.toInt() <= 0 ? nulo() : transp;
        p[QStringLiteral("NFE_CRIADO_EM")] = agora;
        p[QStringLiteral("NFE_ALTERADO_EM")] = agora;
        p[QStringLiteral("NFE_STATUS")] = tpnf == 2 ? QStringLiteral("F") : QStringLiteral("A");
        sqlNotaFiscalInserir(p, conexao());
        // What the note's items read with the note, already known: kept only when the customer
        // is one participant row (the items' reading would take the first of several).
        QVariantMap contexto;
        if (linhaVenda.value(QStringLiteral("zel_participantes")).toInt() <= 1) {
            for (const char* c : {"exterior", "estado", "indie", "empresa_uf", "crt", "tipo_tributacao", "difal"})
                contexto.insert(QLatin1String(c), linhaVenda.value(QLatin1String(c)));
            contexto.insert(QStringLiteral("indfinal"), p.value(QStringLiteral("NFE_INDFINAL")));
            contexto.insert(QStringLiteral("iddest"), p.value(QStringLiteral("NFE_IDDEST")));
            contexto.insert(QStringLiteral("nota"), id);
        }
        ultimoCabecalho() = contexto;
    });
    return id;
}

namespace {

// Writes the items of one note from order items. What they share is read once, on construction:
// the note with its participant (whose state decides the taxes' destination), the company's state,
// the tax parameters, and the order items with their products (one statement for all); the tax
// rules, rates and CFOP flags are remembered as they are first read. Each item then costs its key
// and its insert, both statements kept prepared on the session.
class ItensDoPedido {
public:
    // reservar: the number after the note's highest item is taken too, with the note's row locked
    // as TDMManutencaoFiscal::ReservarItemNotaFiscal takes it (see proximoItem).
    ItensDoPedido(TDMManutencaoFiscal& dm, zel::db::Connection& c, int nota, int tipoNF, const QList<int>& itensVenda,
                  bool reservar = false)
        : dm_(dm), c_(c), nota_(nota)
    {
        // Kept prepared on the session, as the other lookups every note from an order makes.
        // With the note: the company's state and regime and the tax parameters the items use.
        const QString reserva =
            reservar ? QStringLiteral(", (SELECT COALESCE((SELECT I.NFI_NITEM FROM NOTA_FISCAL_ITEM I "
                                      "WHERE I.NFI_NFE_ID = r.NFE_ID ORDER BY I.NFI_NITEM DESC LIMIT 1 FOR UPDATE), 0) + 1 "
                                      "FROM NOTA_FISCAL r WHERE r.NFE_ID = n.NFE_ID FOR UPDATE) AS proximo_item")
                     : QString();
        // A note the running import has just made in this transaction: what its header read, and
        // no item yet (its row is this transaction's, locked since it was written).
        const ImportacaoAtual& atual = importacaoAtual();
        const bool daImportacao = atual.notaNova == nota && !atual.contexto.isEmpty() && c_.inTransaction() &&
                                  atual.transacao == c_.transactionSerial();
        QVariantMap n;
        if (daImportacao) {
            n = atual.contexto;
            n.insert(QStringLiteral("proximo_item"), 1);
        } else {
            n = Query::rowPrepared(
                QStringLiteral("SELECT n.NFE_INDFINAL AS indfinal, n.NFE_IDDEST AS iddest, p.PRT_EXTERIOR AS exterior, "
                               "p.PRT_ESTADO AS estado, p.PRT_INDICADO_IE AS indie, ") +
                    QLatin1String(kEmpresaETributacao) + reserva +
                    QStringLiteral(" FROM NOTA_FISCAL n LEFT JOIN PARTICIPANTE p ON p.PRT_ID = n.NFE_PRT_ID WHERE n.NFE_ID = ?"),
                {nota}, c_);
        }
        if (n.isEmpty())
            throw DbError(QStringLiteral("Nota Fiscal %1 não encontrada.").arg(nota));
        proximoItem_ = n.value(QStringLiteral("proximo_item")).toInt();
        const QString exterior = texto(n.value(QStringLiteral("exterior")));
        const QString estado = texto(n.value(QStringLiteral("estado")));
        ctx_.FConsumidorFinal = n.value(QStringLiteral("indfinal")).toInt();
        ctx_.FDestinoOperacao = n.value(QStringLiteral("iddest")).toInt();
        ctx_.FIndicadorIE = n.value(QStringLiteral("indie")).toInt();
        ctx_.FTipoNotaFiscal = tipoNF;
        if (exterior == QLatin1String("N") && estado.isEmpty())
            recusar(QStringLiteral("O Participante(Cliente/Fornecedor) está sem o estado cadastrado. Favor verificar "
                                   "pois influencia na tributação.\rOperação não realizada."));
        ctx_.FUFDestino = estado.isEmpty() ? QStringLiteral("EX") : estado;
        if (tipoNF == 1 && ctx_.FIndicadorIE != 1 && ctx_.FIndicadorIE != 2 && ctx_.FIndicadorIE != 9)
            recusar(QStringLiteral("O Participante(Cliente/Fornecedor) está sem o Indicador de IE configurado. Favor "
                                   "verificar pois influencia na tributação.\rOperação não realizada."));

        lerItensVenda(itensVenda);
        for (const QVariantMap& produto : std::as_const(produtos_))
            for (auto c = produto.cbegin(); c != produto.cend(); ++c)
                if (c.key().compare(QLatin1String("controlar_lote"), Qt::CaseInsensitive) == 0 &&
                    c.value().toString() == QLatin1String("S"))
                    comLote_ = true;
        // As the fiscal data module answers them: a company without a regime is Simples Nacional
        // (1), a tax type empty or missing "S".
        const QVariant crt = n.value(QStringLiteral("crt"));
        const QString tipoTributacao = texto(n.value(QStringLiteral("tipo_tributacao")));
        fontes_ = zel::fiscal::FontesTributacao::DoBancoParaUmaNota(
            produtos_, n.value(QStringLiteral("empresa_uf")).toString(), crt.isNull() ? 1 : crt.toInt(),
            tipoTributacao.isEmpty() ? QStringLiteral("S") : tipoTributacao);
        ctx_.FUFOrigem = fontes_.EmpresaUF;
        const QString calcularDifal = texto(n.value(QStringLiteral("difal")));
        ctx_.FCalcularICMSUFDestino = calcularDifal.isEmpty() ? QStringLiteral("N") : calcularDifal;
    }

    // With reservar: the number the note's next item takes.
    int proximoItem() const { return proximoItem_; }
    // Whether a product of the items keeps its stock by batch.
    bool comLote() const { return comLote_; }

    void inserir(const TDMManutencaoFiscal::ItemPedidoNF& item, int numero, DataSet* grade)
    {
        QVariantMap p = linha(item, numero);
        const int id = TUtil::ProximoCodigo(c_, QStringLiteral("GEN_NOTA_FISCAL_ITEM_ID"),
                                            QStringLiteral("NOTA_FISCAL_ITEM"), QStringLiteral("NFI_ID"));
        p[QStringLiteral("NFI_ID")] = id;
        dm_.sqlNotaFiscalItemInserir(p, c_);
        gravarGrade(item, id, grade);
    }

    // Many items, numbered on from numero: their keys taken together, their rows written together,
    // then the grid cells of those that have them.
    void inserir(const QList<TDMManutencaoFiscal::ItemPedidoNF>& itens, int numero, DataSet* grade)
    {
        QList<QVariantMap> linhas;
        for (const auto& i : itens)
            linhas << linha(i, numero++);
        const QList<int> ids = chaves(int(itens.size()));
        for (qsizetype i = 0; i < linhas.size(); ++i)
            linhas[i][QStringLiteral("NFI_ID")] = ids[i];
        zel::fiscal::InserirItensNotaFiscal(linhas, c_);
        for (qsizetype i = 0; i < itens.size(); ++i)
            gravarGrade(itens[i], ids[i], grade);
    }

private:
    // n keys of the note items' counter: those taken with the note the running import has just
    // made in this transaction, or else taken in one statement as every new item takes its key (the
    // counter made or moved past the table when it must be). Each is noted with the unit, so a key
    // found taken makes the unit run again with the counter moved on.
    QList<int> chaves(int n)
    {
        ImportacaoAtual& atual = importacaoAtual();
        const bool reservadas = atual.notaNova == nota_ && atual.chavesItem == n && atual.primeiraChaveItem > 0 &&
                                c_.inTransaction() && atual.transacao == c_.transactionSerial();
        const int primeira = reservadas
                                 ? std::exchange(atual.primeiraChaveItem, 0)
                                 : TUtil::ProximosCodigos(c_, QStringLiteral("GEN_NOTA_FISCAL_ITEM_ID"),
                                                          QStringLiteral("NOTA_FISCAL_ITEM"), QStringLiteral("NFI_ID"), n);
        QList<int> ids;
        for (int i = 0; i < n; ++i)
            ids << primeira + i;
        return ids;
    }

    // The grid cells of a new item (its key just taken: its rows are new).
    void gravarGrade(const TDMManutencaoFiscal::ItemPedidoNF& item, int id, DataSet* grade)
    {
        if (item.UtilizarGrade != QLatin1String("S") || !grade)
            return;
        QList<QVariantList> linhas;
        for (int i = 0; i < grade->recordCount(); ++i)
            if (grade->valueAt(i, QStringLiteral("CodigoItem")).toInt() == item.CodigoVendaItem)
                linhas << QVariantList{grade->valueAt(i, QStringLiteral("Linha")), grade->valueAt(i, QStringLiteral("Coluna")),
                                       grade->valueAt(i, QStringLiteral("Quantidade"))};
        TDMManutencaoFiscal::GravarLinhasDaGrade(c_, id, linhas, true);
    }

    // The row of a note item for the order item, without its key.
    QVariantMap linha(const TDMManutencaoFiscal::ItemPedidoNF& item, int numero)
    {
        const auto vi = itensVenda_.constFind(item.CodigoVendaItem);
        if (vi == itensVenda_.cend())
            throw DbError(QStringLiteral("Item do pedido %1 não encontrado.").arg(item.CodigoVendaItem));
        // The addition is spread over the units: a zero quantity has no unit value.
        if (item.Quantidade == 0)
            throw DbError(QStringLiteral("A quantidade a importar do item do pedido deve ser maior que zero."));
        auto c = [&](const char* n) { return vi->value(QLatin1String(n)); };
        const QVariant produto = c("VNI_PTR_ID");
        const double unitario = c("VNI_VALOR_UNITARIO").toDouble() + c("VNI_ACRESCIMO").toDouble() / item.Quantidade;
        const QDateTime agora = QDateTime::currentDateTime();

        QVariantMap p;
        p[QStringLiteral("NFI_NFE_ID")] = nota_;
        p[QStringLiteral("NFI_VNI_ID")] = item.CodigoVendaItem;
        p[QStringLiteral("NFI_NITEM")] = numero;
        p[QStringLiteral("NFI_PRD_ID")] = produto;
        p[QStringLiteral("NFI_QCOM")] = item.Quantidade;
        p[QStringLiteral("NFI_QTRIB")] = item.Quantidade;
        p[QStringLiteral("NFI_VUNCOM")] = unitario;
        p[QStringLiteral("NFI_VUNTRIB")] = unitario;
        p[QStringLiteral("NFI_VPROD")] = item.Quantidade * unitario;
        p[QStringLiteral("NFI_VFRETE")] = c("VNI_FRETE");
        p[QStringLiteral("NFI_VSEG")] = c("VNI_SEGURO");
        p[QStringLiteral("NFI_VDESC")] = c("VNI_DESCONTO");
        p[QStringLiteral("NFI_VOUTRO")] = c("VNI_OUTROS");
        p[QStringLiteral("NFI_INFADPROD")] = c("VNI_OBSERVACAO");
        p[QStringLiteral("NFI_ATUALIZAR_ESTOQUE")] = QStringLiteral("S");
        p[QStringLiteral("NFI_INDTOT")] = 1;

        const auto linha = produtos_.constFind(produto.toInt());
        if (linha != produtos_.cend()) {
            zel::fiscal::DestinoParametros destinoItem(p);
            zel::fiscal::ImportarNFIProduto(*linha, destinoItem,
                                            ctx_.FTipoNotaFiscal == 1 ? zel::fiscal::TTipoNotaFiscal::tnfSaida
                                                                      : zel::fiscal::TTipoNotaFiscal::tnfEntrada,
                                            ctx_.FUFDestino, ctx_.FDestinoOperacao, ctx_.FConsumidorFinal,
                                            ctx_.FIndicadorIE, false, fontes_);
        }
        p[QStringLiteral("NFI_CALCULO_AUTOMATICO")] = QStringLiteral("S");
        p[QStringLiteral("NFI_ICMS_IPI_INCLUSO")] = QStringLiteral("S");
        zel::fiscal::CalcularImpostosItemPedido(p, ctx_);

        p[QStringLiteral("NFI_COR")] = c("VNI_COR");
        p[QStringLiteral("NFI_TAMANHO")] = c("VNI_TAMANHO");
        p[QStringLiteral("NFI_CRIADO_POR")] = QString(QLatin1String(""));
        p[QStringLiteral("NFI_ALTERADO_POR")] = QString(QLatin1String(""));
        p[QStringLiteral("NFI_CRIADO_EM")] = agora;
        p[QStringLiteral("NFI_ALTERADO_EM")] = agora;
        return p;
    }

    // The order items and their products (as zel::fiscal::LerProdutosTributacao reads them), in one
    // reading for the note: the order item's columns come before the marker column, the
    // product's after it. An order item without its product is not read.
    void lerItensVenda(const QList<int>& ids)
    {
        if (ids.isEmpty())
            return;
        QVariantMap params;
        Query q(QStringLiteral("SELECT vi.*, 1 AS zel_produto, %1 FROM VENDA_ITEM vi "
                               "INNER JOIN materia_prima m ON m.id = vi.VNI_PTR_ID WHERE vi.VNI_ID IN (%2)")
                    .arg(zel::fiscal::ColunasProdutoTributacao(QStringLiteral("m")),
                         zel::db::MarcadoresLista(QStringLiteral("v"), ids, params)),
                c_);
        q.bindAll(params);
        q.exec();
        const QSqlRecord colunas = q.record();
        const int marca = colunas.indexOf(QStringLiteral("zel_produto"));
        if (marca < 0)
            throw DbError(QStringLiteral("A leitura dos itens do pedido não separou os produtos."));
        while (q.next()) {
            QVariantMap item, produto;
            for (int i = 0; i < colunas.count(); ++i)
                if (i < marca)
                    item.insert(colunas.fieldName(i), q.value(i));
                else if (i > marca)
                    produto.insert(colunas.fieldName(i), q.value(i));
            const int idProduto = item.value(QStringLiteral("VNI_PTR_ID")).toInt();
            if (!produtos_.contains(idProduto))
                produtos_.insert(idProduto, std::move(produto));
            itensVenda_.insert(item.value(QStringLiteral("VNI_ID")).toInt(), std::move(item));
        }
    }

    TDMManutencaoFiscal& dm_;
    zel::db::Connection& c_;
    int nota_;
    int proximoItem_ = 0;
    bool comLote_ = false;
    zel::fiscal::ContextoTributacao ctx_;
    QHash<int, QVariantMap> itensVenda_;
    QHash<int, QVariantMap> produtos_;
    zel::fiscal::FontesTributacao fontes_;
};

QList<int> idsVenda(const QList<TDMManutencaoFiscal::ItemPedidoNF>& itens)
{
    QList<int> ids;
    for (const auto& i : itens)
        ids << i.CodigoVendaItem;
    return ids;
}

} // namespace

void TDMManutencaoFiscal::InserirNFItens(int CodigoNF, int CodigoVendaItem, double Quantidade, int NumeroItem,
                                        int TipoNF, const QString& UFDestinatario, const QString& UtilizarGrade,
                                        DataSet* Grade, bool Transacao)
{
    Q_UNUSED(UFDestinatario); // the destination comes from the note's participant, as the item editor's
    executar(Transacao, QStringLiteral("Não foi possível inserir o item da Nota Fiscal. Motivo: "), [&] {
        const QList<ItemPedidoNF> itens{{CodigoVendaItem, Quantidade, UtilizarGrade}};
        ItensDoPedido(*this, conexao(), CodigoNF, TipoNF, idsVenda(itens)).inserir(itens.front(), NumeroItem, Grade);
    });
}

void TDMManutencaoFiscal::InserirNFItensPedido(int CodigoNF, const QList<ItemPedidoNF>& Itens, int TipoNF,
                                              DataSet* Grade, bool Transacao)
{
    executar(Transacao, QStringLiteral("Não foi possível inserir o item da Nota Fiscal. Motivo: "), [&] {
        if (Itens.isEmpty())
            return;
        ItensDoPedido escrita(*this, conexao(), CodigoNF, TipoNF, idsVenda(Itens), true);
        escrita.inserir(Itens, escrita.proximoItem(), Grade);
        importacaoAtual().itensComLote = importacaoAtual().itensComLote || escrita.comLote();
    });
}

namespace zel::fiscal {

void InstalarNotasPedido()
{
    importacao::GravacaoNota g;
    // The NF parameters are read once per import: by the items' direction, asked first in the
    // import's unit, and kept for the note's header that follows in the same unit.
    static std::shared_ptr<DataSet> parametros;
    static int vendaDosParametros = 0;
    g.InserirNF = [](int codigoVenda, int itens) {
        std::shared_ptr<DataSet> par = std::move(parametros);
        // The order's columns came with the parameters when they were read for this order.
        const bool comVenda = par && vendaDosParametros == codigoVenda;
        if (!par)
            par = DMManutencaoFiscal().GetParametros();
        ConferirParametrosNotaPedido(*par, false);
        const QVariantMap linhaVenda = comVenda ? linhaAtual(*par) : QVariantMap();
        const int nota =
            DMManutencaoFiscal().InserirNF(codigoVenda, *par, false, true, comVenda ? &linhaVenda : nullptr, itens);
        ImportacaoAtual& atual = importacaoAtual();
        atual.notaNova = nota;
        atual.contexto = ultimoCabecalho().value(QStringLiteral("nota")).toInt() == nota ? ultimoCabecalho() : QVariantMap();
        atual.transacao = zel::db::Connection::shared().transactionSerial();
        const ChavesItens chaves = std::exchange(chavesItensReservadas(), ChavesItens());
        if (chaves.nota == nota && chaves.quantas > 0) {
            atual.primeiraChaveItem = chaves.primeira;
            atual.chavesItem = chaves.quantas;
        }
        return nota;
    };
    g.InserirNFItens = [](int nf, const QList<importacao::ItemSelecionado>& itens, int tipo, DataSet& celulas) {
        QList<TDMManutencaoFiscal::ItemPedidoNF> l;
        for (const auto& i : itens)
            l.push_back({i.VNI_ID, i.VNI_QUANTIDADE, i.PTR_UTILIZAR_GRADE});
        DMManutencaoFiscal().InserirNFItensPedido(nf, l, tipo, &celulas, false);
    };
    g.TipoNFParametros = [](int codigoVenda) {
        importacaoAtual() = ImportacaoAtual();
        parametros = LerParametrosComVenda(codigoVenda);
        vendaDosParametros = codigoVenda;
        const DataSet* par = parametros.get();
        return par->isEmpty() || par->value(QStringLiteral("PNF_TPNF")).isNull()
                   ? 1
                   : par->value(QStringLiteral("PNF_TPNF")).toInt();
    };
    g.GerarLoteNotaFiscal = [](int nf) {
        // A note the import made holds only its items: with no product kept by batch there is no
        // batch to allocate.
        const ImportacaoAtual a = std::exchange(importacaoAtual(), ImportacaoAtual());
        if (nf > 0 && a.notaNova == nf && !a.itensComLote)
            return;
        GerarLoteNotaFiscal(nf);
    };
    importacao::InstalarGravacaoNota(std::move(g));
}

} // namespace zel::fiscal
