#include "fiscal/status_nf.h"

#include "commercial/pedido/dm_manutencao_comercial.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/estoque_nf.h"
#include "fiscal/exclusao_nf.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

using zel::db::Connection;
using zel::db::Query;

namespace zel::fiscal {

namespace {

// Runs one step as a unit of work; on failure the warning names the step and the reason, and the
// caller's action ends silently. Nothing is shown before the unit is over.
void rodarPasso(const QString& motivo, const std::function<void(Connection&)>& corpo)
{
    Connection& c = Connection::shared();
    try {
        zel::db::runUnit(c, [&] { corpo(c); });
    } catch (const zel::ui::SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().warning(motivo + QString::fromUtf8(e.what()));
        throw zel::ui::SilentAbort();
    }
}

void marcar(int Identificador, const char* status, const char* colunaProtocolo, const QString& Protocolo, Connection& c)
{
    // colunaProtocolo is one of the three protocol columns named in this file.
    const int n = Query::execute(QStringLiteral("UPDATE NOTA_FISCAL SET NFE_STATUS = :STATUS, %1 = :PROTOCOLO "
                                                "WHERE NFE_ID = :ID")
                                     .arg(QLatin1String(colunaProtocolo)),
                                 {{QStringLiteral("STATUS"), QString::fromLatin1(status)},
                                  {QStringLiteral("PROTOCOLO"), Protocolo.isNull() ? QStringLiteral("") : Protocolo},
                                  {QStringLiteral("ID"), Identificador}},
                                 c);
    // An answer for a note we do not have must not pass as recorded.
    if (n == 0 && !Query::scalar(QStringLiteral("SELECT 1 FROM NOTA_FISCAL WHERE NFE_ID = :ID"),
                                 {{QStringLiteral("ID"), Identificador}}, c)
                       .isValid())
        throw zel::db::DbError(QStringLiteral("Nota Fiscal %1 inexistente.").arg(Identificador));
}

// Cancellation and denial: the same undo, differing in the letter, the protocol column and the
// word that names what happened to the note.
void desfazer(int Identificador, const char* status, const char* colunaProtocolo, const QString& Protocolo,
              const QString& motivo, const QString& desfecho)
{
    QStringList pagas, noBanco;
    QString numero;
    rodarPasso(motivo, [&](Connection& c) {
        // The orders are read while the links still exist (and read again if the unit reruns).
        const QList<int> pedidos = DMManutencaoComercial().GetPedidoNotaFiscal(Identificador);
        marcar(Identificador, status, colunaProtocolo, Protocolo, c);
        DeleteEstoque(Identificador, c);
        pagas = CancelarFinanceiro(Identificador, c);
        noBanco = BoletosNoBanco(Identificador, c);
        numero = Query::scalar(QStringLiteral("SELECT NFE_NNF FROM NOTA_FISCAL WHERE NFE_ID = :ID"),
                               {{QStringLiteral("ID"), Identificador}}, c)
                     .toString()
                     .trimmed();
        DMManutencaoFiscal().SetNotaFiscalLimparPedido(Identificador, false);
        for (int pedido : pedidos) {
            DMManutencaoComercial().AtualizarStatusVendaPorVenda(pedido, false);
            DMManutencaoComercial().AtualizarStatusVendaItemPorVenda(pedido, false);
        }
    });
    // The note is already what the authority says: the money received stays recorded, and the
    // user learns which payments are left to refund or reverse, and which slips the bank would
    // still collect from the customer.
    if (pagas.isEmpty() && noBanco.isEmpty())
        return;
    QString texto = numero.isEmpty() ? QStringLiteral("A Nota Fiscal foi %1.").arg(desfecho)
                                     : QStringLiteral("A Nota Fiscal nº %1 foi %2.").arg(numero, desfecho);
    if (!pagas.isEmpty())
        texto += QStringLiteral(" As parcelas abaixo já estavam pagas e continuam com o pagamento registrado: %1.\rFaça o "
                                "estorno ou a devolução ao cliente, se for o caso.")
                     .arg(pagas.join(QStringLiteral(", ")));
    if (!noBanco.isEmpty())
        texto += QStringLiteral("\rBoletos desta nota ainda registrados no banco (enviados em remessa e não baixados lá); "
                                "o banco ainda os cobra do cliente, e o que ele pagar por eles deverá ser devolvido:\r- ")
            + noBanco.join(QStringLiteral("\r- "));
    zel::ui::Dialogs::instance().warning(texto);
}

} // namespace

void AtualizarStatusNFe(int Identificador, int Status, const QString& Protocolo)
{
    switch (Status) {
    case 100:
    case 150:
        AtualizarStatusNFeFaturada(Identificador, Protocolo);
        break;
    case 101:
    case 155:
        AtualizarStatusNFeCancelada(Identificador, Protocolo);
        break;
    case 110:
        AtualizarStatusNFeDenegada(Identificador, Protocolo);
        break;
    default:
        break;
    }
}

void AtualizarStatusNFeFaturada(int Identificador, const QString& Protocolo)
{
    // The status, the removal of the old movements and the fresh posting commit together: an
    // authorised note never stays without its stock, nor with it posted twice.
    rodarPasso(QStringLiteral("Não foi possível atualizar status da NFe faturada. Motivo: "), [&](Connection& c) {
        marcar(Identificador, "F", "NFE_FATURAMENTO_PROTOCOLO", Protocolo, c);
        DeleteEstoque(Identificador, c);
        AtualizarEstoque(Identificador, c);
    });
}

void AtualizarStatusNFeCancelada(int Identificador, const QString& Protocolo)
{
    desfazer(Identificador, "C", "NFE_CANCELAMENTO_PROTOCOLO", Protocolo,
             QStringLiteral("Não foi possível atualizar status da NFe cancelada. Motivo: "), QStringLiteral("cancelada"));
}

void AtualizarStatusNFeDenegada(int Identificador, const QString& Protocolo)
{
    desfazer(Identificador, "D", "NFE_DENEGADO_PROTOCOLO", Protocolo,
             QStringLiteral("Não foi possível atualizar status da NFe denegada. Motivo: "), QStringLiteral("denegada"));
}

} // namespace zel::fiscal
