// Note numbers from the NF parameters row: the normal and the SCAN counters and their switches.
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/escrita_nf.h"

#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

namespace {

// An existence check that fails shows its warning and ends the action.
bool existe(const std::function<bool()>& consulta, const QString& motivo)
{
    try {
        return consulta();
    } catch (const zel::ui::SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().warning(motivo + QString::fromUtf8(e.what()));
        throw zel::ui::SilentAbort();
    }
}

} // namespace

bool TDMManutencaoFiscal::PossuiCodigoAutomaticamente(const QString& Modelo)
{
    return existe(
        [&] {
            return !escalar(QStringLiteral("SELECT 1 FROM PARAMETRO_NOTA_FISCAL WHERE PNF_NUMERO_MOD = :MODELO LIMIT 1"),
                            {{QStringLiteral("MODELO"), Modelo}})
                        .isNull();
        },
        QStringLiteral("Não foi possível verificar a geração automatica do código da Nota Fiscal. Motivo: "));
}

bool TDMManutencaoFiscal::PossuiCodigoAutomaticamenteSCAN()
{
    return existe(
        [&] {
            return !escalar(QStringLiteral("SELECT 1 FROM PARAMETRO_NOTA_FISCAL "
                                           "WHERE PNF_CODIGO_AUTOMATICO_SCAN = 'S' LIMIT 1"))
                        .isNull();
        },
        QStringLiteral("Não foi possível verificar a geração automatica do código da Nota Fiscal em modo SCAN. "
                       "Motivo: "));
}

int TDMManutencaoFiscal::GerarCodigoAutomaticamente(bool Transacao)
{
    int numero = -1;
    zel::fiscal::EscreverNF(Transacao, QStringLiteral("Não foi possível atualizar a geração de NFe. Motivo: "), [&] {
        numero = ProximoContadorParametro(QStringLiteral("PNF_NUMERO_CODIGO_ATUAL"), conexao());
    });
    return numero;
}

int TDMManutencaoFiscal::GerarCodigoAutomaticamenteSCAN(bool Transacao)
{
    int numero = -1;
    zel::fiscal::EscreverNF(Transacao,
                            QStringLiteral("Não foi possível atualizar a geração do código de SCAN. Motivo: "), [&] {
                                numero = ProximoContadorParametro(QStringLiteral("PNF_SCAN_CODIGO_NNF"), conexao());
                            });
    return numero;
}

bool TDMManutencaoFiscal::PossuiSerieSCANValida(const QString& Serie)
{
    if (Serie.isEmpty() || Serie.size() > 9)
        return false;
    for (const QChar ch : Serie)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    const int valor = Serie.toInt();
    return valor >= 900 && valor <= 999;
}

QString TDMManutencaoFiscal::FormatarNumeroNotaFiscal(int Numero)
{
    return QStringLiteral("%1").arg(Numero, 9, 10, QLatin1Char('0'));
}
