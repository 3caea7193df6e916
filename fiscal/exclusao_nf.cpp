#include "fiscal/exclusao_nf.h"

#include "commercial/pedido/dm_manutencao_comercial.h"
#include "financial/lista_arvore.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/valores_nota.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"

using zel::db::Connection;
using zel::db::Query;

namespace zel::fiscal {

namespace {

void executar(const char* sql, int codigo, Connection& c)
{
    Query::execute(QString::fromLatin1(sql), {{QStringLiteral("ID"), codigo}}, c);
}

// The rows that hang off the items chosen by `itens` (a fixed select of NFI_ID with :ID), deepest
// first so no row is left pointing at a removed one.
void excluirDependentesItens(const char* itens, int codigo, Connection& c)
{
    const QString sel = QString::fromLatin1(itens);
    const QStringList sqls = {
        QStringLiteral("DELETE FROM NOTA_FISCAL_ADICAO WHERE NFA_NFD_ID IN "
                       "(SELECT NFD_ID FROM NOTA_FISCAL_DI WHERE NFD_NFI_ID IN (%1))"),
        QStringLiteral("DELETE FROM NOTA_FISCAL_DI WHERE NFD_NFI_ID IN (%1)"),
        QStringLiteral("DELETE FROM NOTA_FISCAL_EXPORTACAO WHERE NFX_NFI_ID IN (%1)"),
        QStringLiteral("DELETE FROM NOTA_FISCAL_LOTE WHERE NFL_NFI_ID IN (%1)"),
        QStringLiteral("DELETE FROM NOTA_FISCAL_ITEM_GRADE WHERE NIG_NFI_ID IN (%1)"),
    };
    for (const QString& s : sqls)
        Query::execute(s.arg(sel), {{QStringLiteral("ID"), codigo}}, c);
}

// The note has instalments already paid: deleting it would turn those payments into "Cancelado NF"
// and take them out of the statement and the day balances.
class ParcelasPagas : public std::runtime_error {
public:
    explicit ParcelasPagas(const QString& texto) : std::runtime_error(texto.toStdString()) {}
};

struct ParcelasDaNota {
    QStringList pagas;       // "account / instalment" (the instalment number alone without an account number)
    QStringList valores;     // the amount each paid one received, in the same order
    QList<qlonglong> demais; // ids of all the others
};

// Whether the query's instalment is paid (in custody too).
bool Paga(const Query& q)
{
    const auto classe = zel::financeiro::ClasseDoStatus(q.value(QStringLiteral("status")).toString());
    return classe == zel::financeiro::ClasseStatus::Paga || classe == zel::financeiro::ClasseStatus::CustodiaPaga;
}

// An instalment as the messages name it: "account / instalment", the instalment number alone
// without an account number.
QString NomeDaParcela(const Query& q)
{
    const QString conta = q.value(QStringLiteral("conta")).toString().trimmed();
    const QString parcela = q.value(QStringLiteral("numero")).toString();
    return conta.isEmpty() ? parcela : conta + QStringLiteral(" / ") + parcela;
}

// The note's instalments split into the paid ones and the others, locked until the unit ends so no
// payment slips in meanwhile.
ParcelasDaNota LerParcelasDaNota(int Codigo, Connection& c)
{
    Query q(QStringLiteral("SELECT p.id, a.numero AS conta, p.numero, p.status, COALESCE(p.total_pago, p.valor) AS pago "
                           "FROM contas_pagar_receber_parcelas p "
                           "JOIN contas_pagar_receber a ON a.id = p.id_contas_pagar_receber "
                           "WHERE a.CPR_NFE_ID = :ID ORDER BY a.id, p.numero, p.id FOR UPDATE"),
            c);
    q.bind(QStringLiteral("ID"), Codigo);
    q.exec();
    ParcelasDaNota r;
    while (q.next()) {
        if (!Paga(q)) {
            r.demais << q.value(QStringLiteral("id")).toLongLong();
            continue;
        }
        r.pagas << NomeDaParcela(q);
        r.valores << zel::texto::TextoDinheiro(q.value(QStringLiteral("pago")).toDouble());
    }
    return r;
}

} // namespace

void ExcluirNotaFiscal(int Codigo)
{
    ExcluirNotaFiscal(Codigo, Connection::shared());
}

void ExcluirNotaFiscal(int Codigo, Connection& c)
{
    excluirDependentesItens("SELECT NFI_ID FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :ID", Codigo, c);
    executar("DELETE FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :ID", Codigo, c);
    executar("DELETE FROM NOTA_FISCAL_REFERENCIADA WHERE NFR_NFE_ID = :ID", Codigo, c);
    executar("DELETE FROM NOTA_FISCAL_LACRE WHERE NFL_NFE_ID = :ID", Codigo, c);
    executar("DELETE FROM NOTA_FISCAL_PROCESSO WHERE NFP_NFE_ID = :ID", Codigo, c);
    executar("DELETE FROM NOTA_FISCAL_CARTA_CORRECAO WHERE NCC_NFE_ID = :ID", Codigo, c);
    executar("DELETE FROM NOTA_FISCAL WHERE NFE_ID = :ID", Codigo, c);
}

void ExcluirNotaFiscalItem(int Codigo)
{
    ExcluirNotaFiscalItem(Codigo, Connection::shared());
}

void ExcluirNotaFiscalItem(int Codigo, Connection& c)
{
    // A supplier's note that loses an item is booked by its items from then on.
    Query::execute(QStringLiteral("UPDATE NOTA_FISCAL N INNER JOIN NOTA_FISCAL_ITEM I ON I.NFI_NFE_ID = N.NFE_ID SET %1 "
                                  "WHERE I.NFI_ID = :ID AND N.NFE_TOT_VNF IS NOT NULL")
                       .arg(zel::fiscal::SqlSemTotaisEscritos()),
                   {{QStringLiteral("ID"), Codigo}}, c);
    excluirDependentesItens("SELECT :ID", Codigo, c);
    executar("DELETE FROM NOTA_FISCAL_ITEM WHERE NFI_ID = :ID", Codigo, c);
}

void ExcluirNotaFiscalProcesso(int Codigo)
{
    ExcluirNotaFiscalProcesso(Codigo, Connection::shared());
}

void ExcluirNotaFiscalProcesso(int Codigo, Connection& c)
{
    executar("DELETE FROM NOTA_FISCAL_PROCESSO WHERE NFP_ID = :ID", Codigo, c);
}

void ExcluirNotaFiscalReferencia(int Codigo)
{
    ExcluirNotaFiscalReferencia(Codigo, Connection::shared());
}

void ExcluirNotaFiscalReferencia(int Codigo, Connection& c)
{
    executar("DELETE FROM NOTA_FISCAL_REFERENCIADA WHERE NFR_ID = :ID", Codigo, c);
}

void DeleteEstoque(int NotaFiscal)
{
    DeleteEstoque(NotaFiscal, Connection::shared());
}

void DeleteEstoque(int NotaFiscal, Connection& c)
{
    // The cells first: they name their movement and would be left pointing at nothing.
    executar("DELETE FROM estoque_movimento_grade WHERE esg_esm_id IN "
             "(SELECT id FROM estoque_movimento WHERE ETM_NFE_ID = :ID)",
             NotaFiscal, c);
    executar("DELETE FROM estoque_movimento WHERE ETM_NFE_ID = :ID", NotaFiscal, c);
}

QStringList CancelarFinanceiro(int IdNotaFiscal)
{
    return CancelarFinanceiro(IdNotaFiscal, Connection::shared());
}

QStringList CancelarFinanceiro(int IdNotaFiscal, Connection& c)
{
    // Every entry of the note, not just the first one found: a note whose financial side was
    // generated twice would otherwise keep instalments open for a note that no longer counts.
    // A paid instalment keeps its payment: turning it into "Cancelado NF" would take money really
    // received out of the statement and the day balances.
    const ParcelasDaNota parcelas = LerParcelasDaNota(IdNotaFiscal, c);
    for (const qlonglong id : parcelas.demais)
        Query::execute(QStringLiteral("UPDATE contas_pagar_receber_parcelas SET status = 'Cancelado NF' WHERE id = :ID"),
                       {{QStringLiteral("ID"), id}}, c);
    executar("UPDATE contas_pagar_receber SET tipo_planocontas = 'nf_canc' WHERE CPR_NFE_ID = :ID", IdNotaFiscal, c);
    QStringList pagas;
    for (qsizetype i = 0; i < parcelas.pagas.size(); ++i)
        pagas << QStringLiteral("%1 (%2)").arg(parcelas.pagas.at(i), parcelas.valores.at(i));
    return pagas;
}

std::function<QString(int Conta)>& PassoBoletoNoBanco()
{
    static std::function<QString(int)> passo = [](int) { return QStringLiteral("peça ao banco a baixa do boleto"); };
    return passo;
}

QStringList BoletosNoBanco(int IdNotaFiscal, Connection& c)
{
    // Liquidated through the bank ("Banco Paga"), a slip has left the bank's collection; one whose
    // write-off a remittance asked for is on its way out.
    Query q(QStringLiteral("SELECT p.id, a.numero AS conta, p.numero, p.valor, p.vencimento, p.status, p.crp_nosso_numero, "
                           "p.crp_numero_remessa, p.crp_id_conta FROM contas_pagar_receber_parcelas p "
                           "JOIN contas_pagar_receber a ON a.id = p.id_contas_pagar_receber "
                           "WHERE a.CPR_NFE_ID = :ID AND p.crp_boleto = 'S' AND p.crp_numero_remessa IS NOT NULL "
                           "AND p.status NOT IN ('Banco Paga', 'Banco Reem Paga') AND NOT EXISTS (SELECT 1 FROM remessa_item i "
                           "WHERE i.RMI_CPR_ID = p.id AND i.RMI_BAIXA = 'S') ORDER BY a.id, p.numero, p.id"),
            c);
    q.bind(QStringLiteral("ID"), IdNotaFiscal);
    q.exec();
    QStringList boletos;
    while (q.next()) {
        const bool paga = Paga(q);
        boletos << QStringLiteral("boleto %1 da parcela %2, %3, vencimento %4, enviado na remessa %5%6: %7.")
                       .arg(q.value(QStringLiteral("crp_nosso_numero")).toString().trimmed(), NomeDaParcela(q),
                            zel::texto::TextoDinheiro(q.value(QStringLiteral("valor")).toDouble()),
                            q.value(QStringLiteral("vencimento")).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                            q.value(QStringLiteral("crp_numero_remessa")).toString(),
                            paga ? QStringLiteral(" (parcela já paga)") : QString(),
                            PassoBoletoNoBanco()(q.value(QStringLiteral("crp_id_conta")).toInt()));
    }
    return boletos;
}

namespace {

// Inside the caller's unit: an open note goes with its stock, its instalments (none of them paid)
// and its items, and the sales orders it invoiced are recomputed.
void excluirNotaAberta(int Codigo, Connection& c)
{
    // Read inside the unit, before the items go: a rerun reads them again.
    const QList<int> pedidos = DMManutencaoComercial().GetPedidoNotaFiscal(Codigo);
    // The status may have changed since it was read: only an open note goes.
    const QString agora = Query::scalar(QStringLiteral("SELECT NFE_STATUS FROM NOTA_FISCAL WHERE NFE_ID = :ID "
                                                       "FOR UPDATE"),
                                        {{QStringLiteral("ID"), Codigo}}, c)
                              .toString();
    if (agora != QLatin1String("A"))
        throw zel::db::DbError(QStringLiteral("a Nota Fiscal não está mais com status \"Aberta\"."));
    const QStringList pagas = LerParcelasDaNota(Codigo, c).pagas;
    if (!pagas.isEmpty())
        throw ParcelasPagas(QStringLiteral("A Nota Fiscal não pode ser excluída: há parcelas pagas (")
                            + pagas.join(QStringLiteral(", "))
                            + QStringLiteral("). Estorne os pagamentos antes de excluir."));
    DeleteEstoque(Codigo, c);
    CancelarFinanceiro(Codigo, c);
    ExcluirNotaFiscal(Codigo, c);
    for (int pedido : pedidos) {
        DMManutencaoComercial().AtualizarStatusVendaPorVenda(pedido, false);
        DMManutencaoComercial().AtualizarStatusVendaItemPorVenda(pedido, false);
    }
}

} // namespace

bool DescartarNotaFiscal(int Codigo)
{
    Connection& c = Connection::shared();
    if (!Query::scalar(QStringLiteral("SELECT 1 FROM NOTA_FISCAL WHERE NFE_ID = :ID"), {{QStringLiteral("ID"), Codigo}}, c)
             .isValid())
        return true;
    try {
        zel::db::runUnit(c, [&] { excluirNotaAberta(Codigo, c); });
    } catch (const zel::ui::SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("Não foi possível descartar a Nota Fiscal. Motivo: ") +
                                             QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

bool ExcluirNotaFiscalLista(int Codigo, zel::db::DataSet* Lista)
{
    auto& dialogos = zel::ui::Dialogs::instance();
    if (Codigo <= 0) {
        dialogos.warning(QStringLiteral("É necessário selecionar uma nota fiscal. Favor verificar."));
        return false;
    }
    const QString status = DMPesquisaFiscal().GetNotaFiscalStatus(Codigo);
    if (status != QLatin1String("A")) {
        dialogos.warning(
            QStringLiteral("Somente Notas Fiscais com status \"Aberta\" poderão ser excluídas. Favor verificar."));
        return false;
    }
    if (dialogos.confirm(QStringLiteral("Você deseja excluir esta Nota Fiscal?"), QStringLiteral("Excluir Nota Fiscal"))
        != zel::ui::BtnYes)
        return false;

    Connection& c = Connection::shared();
    try {
        zel::db::runUnit(c, [&] { excluirNotaAberta(Codigo, c); });
    } catch (const zel::ui::SilentAbort&) {
        throw;
    } catch (const ParcelasPagas& e) {
        dialogos.warning(QString::fromUtf8(e.what()));
        return false;
    } catch (const std::exception& e) {
        dialogos.warning(QStringLiteral("Não foi possível excluir a Nota Fiscal. Motivo: ") + QString::fromUtf8(e.what()));
        throw zel::ui::SilentAbort();
    }
    if (Lista && Lista->active())
        Lista->refresh();
    dialogos.information(QStringLiteral("Nota Fiscal excluída com sucesso!"));
    return true;
}

} // namespace zel::fiscal
