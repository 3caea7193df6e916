#include "nfe_console/manifesto_nfe.h"

#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/layout/conversao.h"
#include "fiscal_toolkit/layout/conversao_nfe.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "nfe_console/dm_fiscal.h"
#include "nfe_console/eventos_nfe.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/webservices/web_services_nfe.h"

using namespace vorq;

namespace {

// National environment: the recipient's events go to it.
constexpr int kAmbienteNacional = 91;

TVorqNFe& Componente() { return DMFiscal().VorqNFe; }

template <class Servico>
void Copiar(const Servico& s, TRespostaConsole& r)
{
    r.RetWS = s.RetWS();
    r.RetornoWS = s.RetornoWS();
    r.Preenchida = !r.RetWS.isEmpty() || !r.RetornoWS.isEmpty();
}

// Runs the service; what it answered is copied also when the component then raises.
template <class Servico, class F>
void Executar(Servico& s, TRespostaConsole& r, F&& chamada)
{
    s.Clear();
    try {
        chamada();
    } catch (...) {
        Copiar(s, r);
        throw;
    }
    Copiar(s, r);
}

} // namespace

namespace ManifestoNFe {

// A supplier's key may carry its CNPJ's capital letters.
QString ChaveDigitada(const QString& Texto) { return vorq::FiltrarChave(Texto); }

QString ConfirmarOperacao(const QString& Chave, const QString& Lote, const QString& CNPJCPF,
                          TRespostaConsole& Resposta)
{
    const QString chave = ChaveDigitada(Chave);
    const int lote = EnvioNFe::IdentificadorNota(Lote);

    TEventoNFe& ev = Componente().EventoNFe();
    ev.Evento.Clear();
    TInfEvento& e = ev.Evento.Add().InfEvento;
    e.SetcOrgao(kAmbienteNacional);
    e.chNFe = chave;
    e.CNPJ = CNPJCPF;
    e.dhEvento = QDateTime::currentDateTime();
    e.tpEvento = teManifDestConfirmacao;

    TNFeEnvEvento& s = Componente().WebServices().EnvEvento();
    Executar(s, Resposta, [&] { Componente().EnviarEvento(lote); });

    TRetEventoNFe& ret = s.EventoRetorno();
    if (ret.retEvento.Count() <= 0)
        return QString();
    const QStringList linhas = EventosNFe::LinhasEvento(ret.retEvento[0].RetInfEvento);
    return linhas.join(QLatin1Char('\r'));
}

void ConsultarNFeDestinadas(const QString& CNPJ, const QString& IndicadorNFe, const QString& IndicadorEmissor,
                            const QString& UltimoNSU)
{
    static const TdcIndicadorNFe notas[] = {inTodas, inSemManifestacaoComCiencia, inSemManifestacaoSemCiencia};
    static const TdcIndicadorEmissor emissores[] = {ieTodos, ieRaizCNPJDiferente};
    const int n = EnvioNFe::IdentificadorNota(IndicadorNFe);
    const int e = EnvioNFe::IdentificadorNota(IndicadorEmissor);
    // Values outside the lists fall to "all", as the component's enumerations would not hold them.
    const TdcIndicadorNFe indNFe = n >= 0 && n < 3 ? notas[n] : inTodas;
    const TdcIndicadorEmissor indEmi = e >= 0 && e < 2 ? emissores[e] : ieTodos;
    Componente().ConsultaNFeDest(CNPJ, indNFe, indEmi, UltimoNSU);
}

void Distribuicao(const QString& UFAutor, const QString& CNPJCPF, const QString& UltimoNSU, const QString& NSU,
                  TRespostaConsole& Resposta)
{
    const int uf = EnvioNFe::IdentificadorNota(UFAutor);
    TDistribuicaoDFe& s = Componente().WebServices().DistribuicaoDFe();
    Executar(s, Resposta, [&] { Componente().DistribuicaoDFe(uf, CNPJCPF, UltimoNSU, NSU, QString()); });
}

} // namespace ManifestoNFe
