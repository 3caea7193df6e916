/*
 * Sets up the datasets that the financial screens share and carries out the account writes that go
 * with them. The database chains are configured in the constructor but not opened there; the
 * in-memory tables are created at once. A new account flows from generated instalments into
 * CDS_Temp_Parcelas, and GravarConta then stores the header and copies those rows under its new
 * id. Numbering, header insert and instalments must stay in that order within one unit of work,
 * because the number and the id both travel through the session's LAST_INSERT_ID. Reversals and
 * value edits go straight to the tables and do not refresh chains already open.
 */
#include "financial/dm_caixa.h"

#include "app/db/dm_bd.h"
#include "financial/status_parcela.h"
#include "platform/db/connection.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <memory>

using zel::db::Connection;
using zel::db::DataSet;
using zel::db::DbError;
using zel::db::FieldType;
using zel::db::Query;

namespace {
// The single owner of the module, shared by DM_Caixa and DestruirDM_Caixa; it stays empty until
// the first use.
std::unique_ptr<TDM_Caixa>& instancia()
{
    static std::unique_ptr<TDM_Caixa> dm;
    return dm;
}

// The dataset becomes a child of dono, which therefore deletes it; it comes back closed, with its
// SQL set.
DataSet* leitura(QObject* dono, const QString& sql)
{
    auto* ds = new DataSet(dono);
    ds->setSql(sql);
    return ds;
}

// A written chain: each post goes to the table at once and the chain reopens.
DataSet* gravavel(QObject* dono, const QString& sql, const QString& tabela)
{
    auto* ds = leitura(dono, sql);
    // Writes go to this one table, keyed by id, even though the SELECT may add name columns taken
    // from other tables.
    ds->setUpdateTable(tabela, {QStringLiteral("id")});
    ds->setAutoIncField(QStringLiteral("id"));
    ds->setApplyOnPost(true, true);
    ds->setApplyOnDelete(true);
    return ds;
}

// Starts without SQL or fields; the caller adds the fields and then calls createDataSet.
DataSet* memoria(QObject* dono)
{
    return new DataSet(dono);
}

// A fragment for a query whose header table has the alias a. It ends in a space and has no outer
// commas, so the text before it must end in a comma and FROM can follow directly.
const QString kNomesConta = QStringLiteral(
    "(SELECT c.nome FROM clientes_fornecedores_colaboradores c WHERE c.id=a.id_cli_for) AS nome_cli_for, "
    "(SELECT c.nome FROM clientes_fornecedores_colaboradores c WHERE c.id=a.id_vendedor) AS nome_vendedor ");
// The same kind of fragment for instalments, tied to the alias p.
const QString kNomesParcela = QStringLiteral(
    "(SELECT b.nome FROM conta b WHERE b.id=p.id_conta) AS nome_conta, "
    "(SELECT b.nome FROM documentos b WHERE b.id=p.id_documento) AS documento ");
} // namespace

TDM_Caixa::TDM_Caixa(QObject* parent) : QObject(parent)
{
    CDS_Conta_PagarReceber = gravavel(
        this, QStringLiteral("SELECT a.*, ") + kNomesConta + QStringLiteral("FROM contas_pagar_receber a WHERE a.id=:id"),
        QStringLiteral("contas_pagar_receber"));
    // Leaves out what ExtornarParcela has reversed, as that method writes exactly this status. SQL
    // comparison with NULL also drops rows that have no status.
    CDS_Contas_PagarReceber_Parcelas = gravavel(
        this,
        QStringLiteral("SELECT p.*, ") + kNomesParcela
            + QStringLiteral("FROM contas_pagar_receber_parcelas p WHERE p.id_contas_pagar_receber=:id "
                             "AND p.status <> 'extorno' ORDER BY p.numero"),
        QStringLiteral("contas_pagar_receber_parcelas"));
    CDS_GetSetParcela = gravavel(this, QStringLiteral("SELECT * FROM contas_pagar_receber_parcelas WHERE id=:id"),
                                 QStringLiteral("contas_pagar_receber_parcelas"));
    CDS_Documentos = leitura(this, QStringLiteral("SELECT * FROM documentos ORDER BY nome"));
    CDS_Conta = leitura(this, QStringLiteral("SELECT * FROM conta ORDER BY nome"));
    CDS_Conta_Lkp = leitura(this, QStringLiteral("SELECT * FROM conta where CTC_EMITE_BOLETO = 'S' ORDER BY nome"));
    CDS_ListaCat_CentroCusto = leitura(this, QStringLiteral("SELECT * FROM centro_custo_cat ORDER BY id"));
    CDS_Lista_CentroCusto = leitura(this, QStringLiteral("SELECT * FROM centro_custo ORDER BY id"));
    CDS_Filtro_Contas_SaqueDepositoCustodia = leitura(
        this, QStringLiteral("SELECT a.id, a.numero, "
                             "(SELECT c.nome FROM clientes_fornecedores_colaboradores c WHERE c.id=a.id_cli_for) AS nome_cli_for, "
                             "(SELECT d.nome FROM documentos d WHERE d.id=a.id_documento) AS nome_doc "
                             "FROM contas_pagar_receber a WHERE a.tipo='despesa'"));
    CDS_SaqueDepositoCustodia_Parcelas = leitura(
        this, QStringLiteral("SELECT p.id, p.id_contas_pagar_receber, p.numero, p.vencimento, p.valor, p.status, "
                             "(SELECT b.nome FROM conta b WHERE b.id=p.id_conta) AS nome_conta, "
                             "(SELECT b.nome FROM documentos b WHERE b.id=p.id_documento) AS nome_doc "
                             "FROM contas_pagar_receber_parcelas p WHERE p.id_contas_pagar_receber=:id ORDER BY p.numero"));
    CDS_UpdateSaqueDeposito = gravavel(this, QStringLiteral("SELECT * FROM saque_deposito WHERE id=:id"),
                                       QStringLiteral("saque_deposito"));
    CDS_UpdateCustodia = gravavel(this, QStringLiteral("SELECT * FROM custodia WHERE id=:id"), QStringLiteral("custodia"));
    CDS_Extrato = leitura(this, QStringLiteral("CALL r_extrato1(:data1,:data2,:id)"));
    CDS_Extorno_Parcelas = leitura(
        this, QStringLiteral("SELECT p.id, p.id_contas_pagar_receber, p.status, p.valor, p.numero, p.vencimento, ")
                  + kNomesParcela
                  + QStringLiteral("FROM contas_pagar_receber_parcelas p WHERE p.id_contas_pagar_receber=:id ORDER BY p.numero"));
    CDS_Faturamento = leitura(
        this, QStringLiteral("SELECT c.id, c.nome FROM clientes_fornecedores_colaboradores c "
                             "WHERE EXISTS (SELECT 1 FROM contas_pagar_receber a WHERE a.id_cli_for=c.id) ORDER BY c.nome"));
    // An instalment's value lands in one of two columns by the account's kind: 150 on a "receita"
    // gives debito 150 and credito 0, and a "despesa" the reverse. COALESCE keeps doc readable
    // when a number is NULL, since CONCAT would otherwise return NULL as a whole.
    CDS_Faturamento_Parcelas = leitura(
        this, QStringLiteral("SELECT a.id_cli_for, a.id AS id_conta, p.numero, p.vencimento, p.status, "
                             "CONCAT(COALESCE(a.numero,''), ' / ', COALESCE(p.numero,'')) AS doc, "
                             "CASE WHEN LOWER(a.tipo)='receita' THEN p.valor ELSE 0 END AS debito, "
                             "CASE WHEN LOWER(a.tipo)='despesa' THEN p.valor ELSE 0 END AS credito "
                             "FROM contas_pagar_receber a JOIN contas_pagar_receber_parcelas p "
                             "ON p.id_contas_pagar_receber=a.id ORDER BY a.id, p.numero"));

    // Filled by PreencherTempParcelas and read back by field name in GravarConta, so a renamed
    // field must change in all three places. The hidden columns carry ids and the slip mark that
    // the save needs.
    CDS_Temp_Parcelas = memoria(this);
    CDS_Temp_Parcelas->addField(QStringLiteral("numero"), FieldType::Integer, 0, QStringLiteral("Número"));
    CDS_Temp_Parcelas->addField(QStringLiteral("vencimento"), FieldType::Date, 0, QStringLiteral("Vencimento"));
    CDS_Temp_Parcelas->addField(QStringLiteral("valor"), FieldType::Float, 0, QStringLiteral("Valor"));
    CDS_Temp_Parcelas->addField(QStringLiteral("id_doc"), FieldType::Integer).setVisible(false);
    CDS_Temp_Parcelas->addField(QStringLiteral("nome_doc"), FieldType::String, 40, QStringLiteral("Documento"));
    CDS_Temp_Parcelas->addField(QStringLiteral("obs"), FieldType::String, 20, QStringLiteral("OBS"));
    CDS_Temp_Parcelas->addField(QStringLiteral("id_conta"), FieldType::Integer).setVisible(false);
    CDS_Temp_Parcelas->addField(QStringLiteral("boleto"), FieldType::String, 1).setVisible(false);
    CDS_Temp_Parcelas->createDataSet();

    CDS_Tmp_Multiplos = memoria(this);
    CDS_Tmp_Multiplos->addField(QStringLiteral("numero"), FieldType::Integer);
    CDS_Tmp_Multiplos->addField(QStringLiteral("vencimento"), FieldType::Date);
    CDS_Tmp_Multiplos->addField(QStringLiteral("valor"), FieldType::Float);
    CDS_Tmp_Multiplos->addField(QStringLiteral("id_doc"), FieldType::Integer).setVisible(false);
    CDS_Tmp_Multiplos->addField(QStringLiteral("nome_doc"), FieldType::String, 40);
    CDS_Tmp_Multiplos->createDataSet();

    CDS_Tmp_Itens_SaqueDeposito = memoria(this);
    CDS_Tmp_Itens_SaqueDeposito->addField(QStringLiteral("id_parcela"), FieldType::Integer).setVisible(false);
    CDS_Tmp_Itens_SaqueDeposito->addField(QStringLiteral("documento"), FieldType::String, 50);
    CDS_Tmp_Itens_SaqueDeposito->addField(QStringLiteral("status"), FieldType::String, 50);
    CDS_Tmp_Itens_SaqueDeposito->addField(QStringLiteral("vencimento"), FieldType::Date);
    CDS_Tmp_Itens_SaqueDeposito->addField(QStringLiteral("valor"), FieldType::Float);
    CDS_Tmp_Itens_SaqueDeposito->addField(QStringLiteral("numero"), FieldType::Integer).setVisible(false);
    CDS_Tmp_Itens_SaqueDeposito->addField(QStringLiteral("nome_cliente"), FieldType::String, 50);
    CDS_Tmp_Itens_SaqueDeposito->addField(QStringLiteral("descontos"), FieldType::Float);
    CDS_Tmp_Itens_SaqueDeposito->addField(QStringLiteral("juros"), FieldType::Float);
    CDS_Tmp_Itens_SaqueDeposito->createDataSet();

    // The item list follows the chosen category; an empty category id leaves the filter alone.
    connect(CDS_ListaCat_CentroCusto, &DataSet::recordChanged, this, [this] {
        auto* cat = CDS_ListaCat_CentroCusto;
        auto* itens = CDS_Lista_CentroCusto;
        // The signal can arrive while either list is closed or there is no category row; the
        // filter then stays as it was.
        if (!itens->active() || !cat->active() || cat->isEmpty())
            return;
        const QVariant id = cat->value(QStringLiteral("id"));
        if (id.isNull() || id.toString().isEmpty())
            return;
        const int idCat = id.toInt();
        // idCat is captured by value because the filter goes on being used after this handler has
        // returned.
        itens->setFilter([idCat](const zel::db::RowRef& r) {
            return r.value(QStringLiteral("id_cat")).toInt() == idCat;
        });
        itens->setFiltered(true);
        // The current record may have just been filtered out, so the cursor moves to the first
        // item that is left.
        itens->first();
    });
}

TDM_Caixa::~TDM_Caixa() = default;

bool TDM_Caixa::Conecta(bool valor, bool msg)
{
    return DM_Bd().Conecta(valor, msg);
}

// The chain is closed first so that open runs the query again with the new id instead of keeping
// the rows of the old one.
void TDM_Caixa::AbrirPorId(DataSet* ds, const QVariant& id)
{
    ds->close();
    ds->setParam(QStringLiteral("id"), id);
    ds->open();
}

// Joins up to 4 random digits, 8 of date, 9 of time and a base 36 tail. The tail stays below 2^30,
// which fits in 6 characters, so a marker has at most 27.
QString TDM_Caixa::GerarMarcador()
{
    const QDateTime agora = QDateTime::currentDateTime();
    auto* g = QRandomGenerator::system();
    // The time alone repeats between sessions; the random tail (30 bits) makes it unique enough
    // to find again, and the insert is read back by LAST_INSERT_ID in any case.
    return QString::number(g->bounded(9999)) + agora.toString(QStringLiteral("ddMMyyyy"))
        + agora.toString(QStringLiteral("hhmmsszzz")) + QString::number(g->bounded(1 << 30), 36);
}

// MAX returns one row even when no account carries the marker; its NULL then becomes 0, meaning
// not found.
int TDM_Caixa::GetIdPorMarcador(const QString& marcador)
{
    const QVariant v = Query::scalar(QStringLiteral("SELECT MAX(id) as id FROM contas_pagar_receber WHERE tmp=:tmp"),
                                     {{QStringLiteral("tmp"), marcador}});
    return v.isNull() ? 0 : v.toInt();
}

// Leaves a single space in tmp, so a later search for the marker no longer finds the account.
void TDM_Caixa::LimparMarcador(int id)
{
    Query::execute(QStringLiteral("UPDATE contas_pagar_receber SET tmp=' ' WHERE id=:id"), {{QStringLiteral("id"), id}});
}

// Needs the header in insert state. A result of 0 means the row could not be read back; the marker
// is then left in place and the chain is not moved, and the caller has to treat it as a failure.
int TDM_Caixa::InserirContaComMarcador()
{
    DataSet* h = CDS_Conta_PagarReceber;
    const QString marcador = GerarMarcador();
    h->setValue(QStringLiteral("tmp"), marcador);
    // The chain applies a post at once, so the row is already in the table when the next query
    // asks for LAST_INSERT_ID. That value belongs to the connection, so no other insert may come
    // between the two on it.
    h->post();
    // This session's own insert, checked against its marker: another session's row never answers.
    const QVariant v = Query::scalar(
        QStringLiteral("SELECT id FROM contas_pagar_receber WHERE id=LAST_INSERT_ID() AND tmp=:tmp"),
        {{QStringLiteral("tmp"), marcador}});
    const int id = v.isNull() ? 0 : v.toInt();
    if (id > 0) {
        // Cleared before the chain reopens, so the header loaded again already has the blank
        // marker.
        LimparMarcador(id);
        AbrirPorId(h, id);
    }
    return id;
}

namespace {

// The counter row of each kind's account numbers.
QString ContadorNumero(TipoConta tipo)
{
    return tipo == TipoConta::Pagar ? QStringLiteral("CPR_NUMERO_DESPESA") : QStringLiteral("CPR_NUMERO_RECEITA");
}

// The greatest number of the kind that is a whole number (up to nine digits, as the counter
// holds); numbers with letters or marks ("NF-10", "2024/3") are the user's own and not counted.
const QString kMaiorNumero = QStringLiteral(
    "(SELECT COALESCE(MAX(CAST(numero AS UNSIGNED)), 0) FROM contas_pagar_receber "
    "WHERE LOWER(tipo)=LOWER(?) AND numero REGEXP '^[0-9]{1,9}$')");

} // namespace

// Reads without locking or changing the counter, so two callers can be offered the same number.
// With the counter at 12 and 9 as the greatest stored number it gives 13; with the counter at 7 it
// gives 10.
QString TDM_Caixa::NumeroProposto(TipoConta tipo)
{
    // The inner COALESCE calls matter because GREATEST returns NULL as soon as one argument is
    // NULL, as happens when the counter row does not exist yet.
    Query q(QStringLiteral("SELECT GREATEST(COALESCE((SELECT VALOR FROM IDENTIFICADOR WHERE ID = :contador), 0), "
                           "(SELECT COALESCE(MAX(CAST(numero AS UNSIGNED)), 0) FROM contas_pagar_receber "
                           "WHERE LOWER(tipo)=LOWER(:tipo) AND numero REGEXP '^[0-9]{1,9}$')) + 1"));
    q.bind(QStringLiteral("contador"), ContadorNumero(tipo));
    q.bind(QStringLiteral("tipo"), TipoContaTexto(tipo));
    q.exec();
    return q.next() ? QString::number(q.value(0).toLongLong()) : QStringLiteral("1");
}

// Must run inside the caller's unit of work and on its connection c; otherwise the row lock would
// not last until the account is stored.
QString TDM_Caixa::ProximoNumero(TipoConta tipo, Connection& c)
{
    // One statement on the kind's counter row: it is locked until the caller's unit ends, so a
    // second save waits and then counts past the first one's number.
    QVariant n;
    // Without a counter row, one is inserted at the greatest stored number plus 1; with one, the
    // greater of counter and stored number is raised by 1, so 12 against 9 gives 13.
    // LAST_INSERT_ID(value) hands the result back in n without a second query. The argument
    // replaces both %1 marks, which is why the kind is bound twice after the counter's name.
    Query::executePrepared(QStringLiteral("INSERT INTO IDENTIFICADOR (ID, VALOR) VALUES (?, LAST_INSERT_ID(%1 + 1)) "
                                          "ON DUPLICATE KEY UPDATE VALOR = LAST_INSERT_ID(GREATEST(COALESCE(VALOR, 0), "
                                          "%1) + 1)")
                               .arg(kMaiorNumero),
                           {ContadorNumero(tipo), TipoContaTexto(tipo), TipoContaTexto(tipo)}, c, &n);
    // Without a positive number the save must not go on, so the exception ends the caller's unit
    // too.
    if (!n.isValid() || n.toLongLong() <= 0)
        throw DbError(QStringLiteral("O contador %1 não devolveu o número gravado").arg(ContadorNumero(tipo)));
    return QString::number(n.toLongLong());
}

void TDM_Caixa::PreencherTempParcelas(const std::vector<ParcelaGerada>& parcelas)
{
    DataSet* t = CDS_Temp_Parcelas;
    // A row still being edited is discarded, not posted, since the whole table is about to be
    // replaced.
    if (t->editing())
        t->cancel();
    // Removing the first row until none is left empties the table while keeping its field
    // definitions.
    while (!t->isEmpty()) {
        t->first();
        t->remove();
    }
    for (const ParcelaGerada& p : parcelas) {
        t->append();
        t->setValue(QStringLiteral("numero"), p.numero);
        t->setValue(QStringLiteral("valor"), p.valor);
        t->setValue(QStringLiteral("vencimento"), p.vencimento);
        t->setValue(QStringLiteral("nome_doc"), p.nomeDocumento);
        t->setValue(QStringLiteral("id_doc"), p.idDocumento);
        // Rows without a slip leave both fields unset, so the test for "S" in GravarConta skips
        // them.
        if (p.boleto) {
            t->setValue(QStringLiteral("id_conta"), p.idConta);
            t->setValue(QStringLiteral("boleto"), QStringLiteral("S"));
        }
        t->post();
    }
    // Appending left the cursor on the last row; the screen starts from the first instalment.
    t->first();
}

// One hook for the whole process, empty until somebody sets it, so callers have to test it before
// calling.
std::function<void(int)>& TDM_Caixa::AposGravarParcela()
{
    static std::function<void(int)> f;
    return f;
}

// Takes the number, inserts the header, then adds one instalment per work row, all with the same
// status. With an empty work table the header is stored alone.
int TDM_Caixa::GravarConta(TipoConta tipo, const QString& status, int idConta, const QString& numeroBanco,
                           int idDocumentoPg)
{
    namespace S = StatusParcela;
    DataSet* h = CDS_Conta_PagarReceber;
    DataSet* t = CDS_Temp_Parcelas;
    DataSet* p = CDS_Contas_PagarReceber_Parcelas;
    // Posts the row the user may still be typing, so that it is counted and copied with the
    // others.
    if (t->editing())
        t->post();
    // A bank payment is a payment too, so BancoPaga sets both flags and its instalments get the
    // payment fields as well as the bank ones.
    const bool paga = status == S::Paga || status == S::BancoPaga;
    const bool banco = status == S::BancoPaga;
    int id = 0;
    zel::db::runUnit(Connection::shared(), [&] {
        // A header already being edited on screen is kept with its typed values; a new one is
        // started when there is none.
        if (!h->editing())
            h->insert();
        h->setValue(QStringLiteral("tipo"), TipoContaTexto(tipo));
        // The number offered on opening is a preview: kept by the user, the number is taken from
        // the counter here, so two users saving at once never get the same one.
        if (h->state() == DataSet::State::Insert && !numeroOferecido.isEmpty()
            && h->field(QStringLiteral("numero")).asString().trimmed() == numeroOferecido)
            h->setValue(QStringLiteral("numero"), ProximoNumero(tipo, Connection::shared()));
        // Comes after the number is taken, because ProximoNumero also sets LAST_INSERT_ID; the
        // header's insert then replaces that value with the row's own id.
        id = InserirContaComMarcador();
        // Instalments need a valid account id, so the exception abandons the unit instead of
        // leaving a header without them.
        if (id <= 0)
            throw DbError(QStringLiteral("Ocorreu um erro, não foi possivel salvar as parcelas na conta."));
        // Opened on the new account, so the rows appended below join a chain that already belongs
        // to it.
        AbrirPorId(p, id);
        // Taken once, so the paid instalments of one save share the same payment time.
        const QDateTime agora = QDateTime::currentDateTime();
        for (int i = 0; i < t->recordCount(); ++i) {
            auto v = [&](const char* campo) { return t->valueAt(i, QLatin1String(campo)); };
            p->append();
            p->setValue(QStringLiteral("status"), status);
            p->setValue(QStringLiteral("original"), QStringLiteral("S"));
            p->setValue(QStringLiteral("id_contas_pagar_receber"), id);
            p->setValue(QStringLiteral("numero"), v("numero"));
            p->setValue(QStringLiteral("obs"), v("obs"));
            p->setValue(QStringLiteral("id_documento"), v("id_doc"));
            p->setValue(QStringLiteral("vencimento"), v("vencimento"));
            p->setValue(QStringLiteral("valor"), v("valor"));
            if (paga) {
                p->setValue(QStringLiteral("total_pago"), v("valor"));
                p->setValue(QStringLiteral("data_paga"), agora);
            }
            if (banco) {
                p->setValue(QStringLiteral("id_conta"), idConta);
                p->setValue(QStringLiteral("id_documento_pg"), idDocumentoPg);
                p->setValue(QStringLiteral("numero_banco"), numeroBanco);
            }
            // Slip data is copied for receivables alone. The slip's account goes to crp_id_conta,
            // apart from id_conta, which holds the account of a bank payment.
            if (tipo == TipoConta::Receber && v("boleto").toString() == QLatin1String("S")) {
                p->setValue(QStringLiteral("crp_id_conta"), v("id_conta"));
                p->setValue(QStringLiteral("crp_boleto"), QStringLiteral("S"));
            }
            p->post();
            // Runs inside the unit, after the row has been written, so an exception thrown by the
            // hook undoes the header and the earlier instalments too.
            if (AposGravarParcela())
                AposGravarParcela()(i);
        }
    });
    // The offer is used up; left in place, it could match the number typed on a later header and
    // replace it.
    numeroOferecido.clear();
    return id;
}

// Looks for the status that ExtornarConta hands to the procedure, so one instalment reversed alone
// through ExtornarParcela, which writes "extorno", does not make the account count as reversed.
bool TDM_Caixa::ContaExtornada(int idConta)
{
    const QVariant v = Query::scalar(
        QStringLiteral("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber=:id AND status=:st"),
        {{QStringLiteral("id"), idConta}, {QStringLiteral("st"), StatusParcela::Extornado}});
    return v.toInt() > 0;
}

// The change is made by the stored procedure, which receives the status as a parameter;
// ContaExtornada searches for the same constant, so the two must stay in step.
void TDM_Caixa::ExtornarConta(int idConta)
{
    zel::db::runUnit(Connection::shared(), [&] {
        Query::execute(QStringLiteral("CALL ca_extorno(:p_id_conta,:p_status)"),
                       {{QStringLiteral("p_id_conta"), idConta}, {QStringLiteral("p_status"), StatusParcela::Extornado}});
    });
}

void TDM_Caixa::ExtornarParcela(int idParcela)
{
    zel::db::runUnit(Connection::shared(), [&] {
        // The literal must match the one that CDS_Contas_PagarReceber_Parcelas filters out; the
        // instalment leaves that chain the next time it is opened.
        Query::execute(QStringLiteral("UPDATE contas_pagar_receber_parcelas SET status = 'extorno' WHERE id=:id"),
                       {{QStringLiteral("id"), idParcela}});
    });
}

// Stores the amount as given and leaves total_pago alone, so on an instalment already paid the two
// can differ afterwards.
void TDM_Caixa::EditarValorParcela(int idParcela, double valor)
{
    zel::db::runUnit(Connection::shared(), [&] {
        Query::execute(QStringLiteral("UPDATE contas_pagar_receber_parcelas SET valor = :valor WHERE id=:id"),
                       {{QStringLiteral("valor"), valor}, {QStringLiteral("id"), idParcela}});
    });
}

// Built on first use and without a QObject parent, because the unique_ptr is the owner and a
// parent would delete it a second time.
TDM_Caixa& DM_Caixa()
{
    auto& dm = instancia();
    if (!dm)
        dm = std::make_unique<TDM_Caixa>();
    return *dm;
}

// Deletes the module together with its child datasets, so references and pointers taken earlier
// become invalid. A later call to DM_Caixa builds a new module with its chains closed and its work
// tables empty.
void DestruirDM_Caixa()
{
    instancia().reset();
}
