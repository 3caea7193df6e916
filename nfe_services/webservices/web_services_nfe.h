#pragma once
// The NF-e web services: TNFeWebService binds the toolkit's SOAP run to the NF-e component
// (services-table entry by layout, versaoDados header, no header at layout 4.00, component
// status), and one class per service writes its request, reads its answer and decides success
// from the answer's cStat. TWebServices holds one object of each and chains send + receipt.
#include "fiscal_toolkit/layout/conversao.h"
#include "fiscal_toolkit/layout/conversao_nfe.h"
#include "fiscal_toolkit/security/dfe_ssl.h"
#include "fiscal_toolkit/webservice/dfe_web_service.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TProcNFe;

namespace vorq {

class TVorqNFe;
class TConfiguracoesNFe;
class TNotasFiscais;
class NotaFiscal;
class TEventoNFe;
class TRetEventoNFe;
class TretEnvNFe;
class TRetConsSitNFe;
class TRetConsReciNFe;
class TRetCancNFe;
class TRetConsCad;
class TRetConsNFeDest;
class TDownloadNFe;
class TRetDownloadNFe;
class TRetAdmCSCNFCe;
struct TRetEventoNFeCollectionItem;
template <class T>
class TColecao;
class TDocumentoFiscal;
namespace dist {
class TRetDistDFeInt;
struct TdocZipCollectionItem;
}

class TNFeWebService : public TDFeWebService {
public:
    explicit TNFeWebService(TVorqNFe& AOwner);
    QString ClassName() const override { return QStringLiteral("TNFeWebService"); }
    void Clear() override;
    TStatusVorqNFe Status() const { return FPStatus; }
    TLayOut Layout() const { return FPLayout; }

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void FinalizarServico() override;
    QString GerarVersaoDadosSoap() override;
    QString OrientacaoSemResposta() const override;

    bool EhVe400() const;
    // Names of the catalogue: at 4.00 the table's own namespace/action are kept when given.
    void DefinirNomes(const QString& Nome400, const QString& Operacao400, const QString& NomeAnterior,
                      const QString& OperacaoAnterior);
    // RetWS = first result element found; returns its text decoded for the readers.
    QString LerResultado(const QStringList& Tags);
    QString VersaoTexto(double v) const { return QString::number(v, 'f', 2); }
    // Services-table lookup for an explicit model prefix, state text and environment.
    void LerServico(const QString& Prefixo, const QString& UF, TdcTipoAmbiente Amb, TLayOut Lay, double Versao);
    QString TextoErroPadrao(const QString& PrimeiraLinha) const;
    // Protocol of an answer put into a note: checks the digest, writes nfeProc, saves (send/receipt).
    void EntregarProtocolo(NotaFiscal& Nota, const TProcNFe& Prot, const QString& XMLprotNFe,
                           TdcTipoAmbiente tpAmb, const QString& verAplic, bool SomenteProcessadas);
    void SalvarNota(NotaFiscal& Nota);
    // The authority's answer is written at once (before anything that can fail after it);
    // the run's own saving step then does not write it again.
    void SalvarRespostaAntes();
    void SalvarResposta() override;
    bool FPRespostaSalva = false;

    TVorqNFe& FPVorqNFe;
    TConfiguracoesNFe& FPConfiguracoesNFe;
    TStatusVorqNFe FPStatus = stIdle;
    TLayOut FPLayout = LayNfeStatusServico;

private:
    TSSLType FOldSSLType = LT_all;
    QString FOldHeaderElement;
};

// The opening fields of the authority's answer, as the sending, receipt and voiding services
// keep them.
struct TRespostaServico {
    QString versao;
    TdcTipoAmbiente TpAmb = taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;

protected:
    // Before a run: nothing answered yet, environment and state from the configuration.
    void LimparResposta(TdcTipoAmbiente Ambiente, int UFCodigo)
    {
        *this = TRespostaServico();
        TpAmb = Ambiente;
        cUF = UFCodigo;
    }
    template <class Retorno>
    void CopiarResposta(const Retorno& r)
    {
        versao = r.versao;
        TpAmb = r.tpAmb;
        verAplic = r.verAplic;
        cStat = r.cStat;
        xMotivo = r.xMotivo;
        cUF = r.cUF;
    }
};

class TNFeStatusServico : public TNFeWebService {
public:
    explicit TNFeStatusServico(TVorqNFe& AOwner);
    QString ClassName() const override { return QStringLiteral("TNFeStatusServico"); }
    void Clear() override;

    QString versao;
    TdcTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QDateTime dhRecbto;
    int TMed = 0;
    QDateTime dhRetorno;
    QString xObs;

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const std::exception& E) override;
};

// Model, state and version from the loaded notes (or the configuration) for send and receipts.
class TNFeServicoNotas : public TNFeWebService {
public:
    TNFeServicoNotas(TVorqNFe& AOwner, TNotasFiscais& ANotas) : TNFeWebService(AOwner), FNotasFiscais(ANotas) {}

protected:
    void DefinirURLNotas(TLayOut LayAutorizacao, TLayOut LayRecepcao);
    // The receipt query, shared by the batch-result and the stand-alone receipt services.
    void DefinirServicoRetorno();
    QByteArray DadosConsultaRecibo(TdcTipoAmbiente tpAmb, const QString& nRec);
    void LerRetornoRecibo(std::unique_ptr<TRetConsReciNFe>& Retorno);
    TNotasFiscais& FNotasFiscais;
    TdcTipoAmbiente FTpAmbEscolhido = taHomologacao;
};

class TNFeRecepcao : public TNFeServicoNotas, public TRespostaServico {
public:
    TNFeRecepcao(TVorqNFe& AOwner, TNotasFiscais& ANotas);
    ~TNFeRecepcao() override;
    QString ClassName() const override { return QStringLiteral("TNFeRecepcao"); }
    void Clear() override;

    QString Recibo() const { return FRecibo.trimmed(); }
    QString Lote() const { return FLote.trimmed(); }
    void SetLote(const QString& v) { FLote = v; }
    QDateTime dhRecbto;
    int TMed = 0;
    bool Sincrono = false;
    bool Zipado = false;
    QString chNFe;
    TretEnvNFe& RetEnvNFe() { return *FRetEnvNFe; }
    TRetConsSitNFe& RetConsSitNFe() { return *FRetConsSitNFe; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarPrefixoArquivo() override;
    QString TextoNadaEnviado() const override { return QStringLiteral("A Nota Fiscal não foi enviada."); }

private:
    bool LeituraAssincrona() const;
    QString FRecibo;
    QString FLote;
    std::unique_ptr<TretEnvNFe> FRetEnvNFe;
    std::unique_ptr<TRetConsSitNFe> FRetConsSitNFe;
};

class TNFeRetRecepcao : public TNFeServicoNotas, public TRespostaServico {
public:
    TNFeRetRecepcao(TVorqNFe& AOwner, TNotasFiscais& ANotas);
    ~TNFeRetRecepcao() override;
    QString ClassName() const override { return QStringLiteral("TNFeRetRecepcao"); }
    void Clear() override;
    bool Executar() override;

    int cMsg = 0;
    QString xMsg;
    QString Recibo() const { return FRecibo.trimmed(); }
    void SetRecibo(const QString& v) { FRecibo = v; }
    QString Protocolo;
    QString ChaveNFe;
    TRetConsReciNFe& NFeRetorno() { return *FNFeRetorno; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    void FinalizarServico() override {}
    QString GerarMsgLog() override;
    QString GerarPrefixoArquivo() override { return Recibo(); }

private:
    bool TratarRespostaFinal();
    QString FRecibo;
    std::unique_ptr<TRetConsReciNFe> FNFeRetorno;
};

class TNFeRecibo : public TNFeServicoNotas, public TRespostaServico {
public:
    TNFeRecibo(TVorqNFe& AOwner, TNotasFiscais& ANotas);
    ~TNFeRecibo() override;
    QString ClassName() const override { return QStringLiteral("TNFeRecibo"); }
    void Clear() override;

    QString xMsg;
    int cMsg = 0;
    QString Recibo;
    TRetConsReciNFe& NFeRetorno() { return *FNFeRetorno; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;

private:
    std::unique_ptr<TRetConsReciNFe> FNFeRetorno;
};

class TNFeConsulta : public TNFeWebService {
public:
    TNFeConsulta(TVorqNFe& AOwner, TNotasFiscais& ANotas);
    ~TNFeConsulta() override;
    QString ClassName() const override { return QStringLiteral("TNFeConsulta"); }
    void Clear() override;

    QString NFeChave() const { return FNFeChave; }
    // Raises "Chave "..." inválida." for a key that is not a valid access key.
    void SetNFeChave(const QString& v);
    QString Protocolo;
    QDateTime DhRecbto;
    QString XMotivo;
    QString versao;
    QString verAplic;
    TdcTipoAmbiente TpAmb = taHomologacao;
    int cStat = 0;
    int cUF = 0;
    QString RetNFeDFe;
    TProcNFe& protNFe() { return *FprotNFe; }
    TRetCancNFe& retCancNFe() { return *FretCancNFe; }
    TColecao<TRetEventoNFeCollectionItem>& procEventoNFe() { return *FprocEventoNFe; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarPrefixoArquivo() override { return FNFeChave.trimmed(); }
    QString GerarElementoUF() override;

private:
    TNotasFiscais& FNotasFiscais;
    QString FNFeChave;
    std::unique_ptr<TProcNFe> FprotNFe;
    std::unique_ptr<TRetCancNFe> FretCancNFe;
    std::unique_ptr<TColecao<TRetEventoNFeCollectionItem>> FprocEventoNFe;
};

class TNFeEnvEvento : public TNFeWebService {
public:
    TNFeEnvEvento(TVorqNFe& AOwner, TEventoNFe& AEvento);
    ~TNFeEnvEvento() override;
    QString ClassName() const override { return QStringLiteral("TNFeEnvEvento"); }
    void Clear() override;
    // False without sending when the batch fails its schema; Msg holds the validator's message.
    bool Executar() override;

    int idLote = 0;
    int cStat = 0;
    QString xMotivo;
    TdcTipoAmbiente TpAmb = taHomologacao;
    TRetEventoNFe& EventoRetorno() { return *FEventoRetorno; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarPrefixoArquivo() override { return QString::number(idLote); }
    void SalvarEnvio() override;
    void SalvarResposta() override;

private:
    struct LoteForaDoSchema {};   // stops the run between writing and sending the batch
    QString PastaEvento(const QString& CNPJ);
    // The message and its SOAP envelope into the event folder, each as its switch allows.
    void GravarNaPastaEvento(const QString& Arq, const QByteArray& Xml, const QByteArray& Soap);
    TEventoNFe& FEvento;
    std::unique_ptr<TRetEventoNFe> FEventoRetorno;
    QString FCNPJ;
};

class TNFeInutilizacao : public TNFeWebService, public TRespostaServico {
public:
    explicit TNFeInutilizacao(TVorqNFe& AOwner);
    QString ClassName() const override { return QStringLiteral("TNFeInutilizacao"); }
    void Clear() override;

    QString ID;
    QString Protocolo;
    int Modelo = 55;
    int Serie = 0;
    QString CNPJ;
    int Ano = 0;
    int NumeroInicial = 0;
    int NumeroFinal = 0;
    QString Justificativa() const { return FJustificativa; }
    void SetJustificativa(const QString& v);
    QDateTime dhRecbto;
    QString XML_ProcInutNFe;
    QString NomeArquivo;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarPrefixoArquivo() override;
    void SalvarEnvio() override;
    void SalvarResposta() override;

private:
    QString PastaInutilizacao();
    QString FJustificativa;
};

class TNFeConsultaCadastro : public TNFeWebService {
public:
    explicit TNFeConsultaCadastro(TVorqNFe& AOwner);
    ~TNFeConsultaCadastro() override;
    QString ClassName() const override { return QStringLiteral("TNFeConsultaCadastro"); }
    void Clear() override;

    QString versao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QDateTime DhCons;
    int cUF = 0;
    QString UF;
    QString IE() const { return FIE; }
    QString CNPJ() const { return FCNPJ; }
    QString CPF() const { return FCPF; }
    void SetIE(const QString& v);
    void SetCNPJ(const QString& v);
    void SetCPF(const QString& v);
    TRetConsCad& RetConsCad() { return *FRetConsCad; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarElementoUF() override;

private:
    QString FIE, FCNPJ, FCPF;
    std::unique_ptr<TRetConsCad> FRetConsCad;
};

// National-environment services ("AN" sections).
class TNFeServicoNacional : public TNFeWebService {
public:
    using TNFeWebService::TNFeWebService;

protected:
    void DefinirURL() override;
};

class TNFeConsNFeDest : public TNFeServicoNacional {
public:
    explicit TNFeConsNFeDest(TVorqNFe& AOwner);
    ~TNFeConsNFeDest() override;
    QString ClassName() const override { return QStringLiteral("TNFeConsNFeDest"); }
    void Clear() override;
    QString CNPJ;
    TdcIndicadorNFe indNFe = inTodas;
    TdcIndicadorEmissor indEmi = ieTodos;
    QString ultNSU;
    TRetConsNFeDest& retConsNFeDest() { return *FRet; }

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const std::exception& E) override;

private:
    std::unique_ptr<TRetConsNFeDest> FRet;
};

class TNFeDownloadNFe : public TNFeServicoNacional {
public:
    TNFeDownloadNFe(TVorqNFe& AOwner, TDownloadNFe& ADownload);
    ~TNFeDownloadNFe() override;
    QString ClassName() const override { return QStringLiteral("TNFeDownloadNFe"); }
    void Clear() override;
    QString CNPJ;
    TRetDownloadNFe& retDownloadNFe() { return *FRet; }

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const std::exception& E) override;

private:
    TDownloadNFe& FDownload;
    std::unique_ptr<TRetDownloadNFe> FRet;
};

class TAdministrarCSCNFCe : public TNFeWebService {
public:
    explicit TAdministrarCSCNFCe(TVorqNFe& AOwner);
    ~TAdministrarCSCNFCe() override;
    QString ClassName() const override { return QStringLiteral("TAdministrarCSCNFCe"); }
    void Clear() override;
    QString RaizCNPJ;
    TdcIndOperacao indOP = ioConsultaCSC;
    int idCsc = 0;
    QString codigoCsc;
    TRetAdmCSCNFCe& retAdmCSCNFCe() { return *FRet; }

protected:
    // The security codes are secrets: the saved request and answer keep them masked.
    void SalvarEnvio() override;
    void SalvarResposta() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const std::exception& E) override;

private:
    std::unique_ptr<TRetAdmCSCNFCe> FRet;
};

class TDistribuicaoDFe : public TNFeServicoNacional {
public:
    explicit TDistribuicaoDFe(TVorqNFe& AOwner);
    ~TDistribuicaoDFe() override;
    QString ClassName() const override { return QStringLiteral("TDistribuicaoDFe"); }
    void Clear() override;
    int cUFAutor = 0;
    QString CNPJCPF;
    QString ultNSU;
    QString NSU;
    QString chNFe;
    QString NomeArq() const { return FNomeArq; }
    dist::TRetDistDFeInt& retDistDFeInt() { return *FRet; }
    // A document refused in an earlier answer, from its docZip element as that answer carried it
    // (TdocZipCollectionItem::DocZip): read, verified and kept as the documents of an answer are,
    // with no query to the authority. The item's Erro says why it is still refused.
    dist::TdocZipCollectionItem LerDocumentoGuardado(const QString& DocZip);

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const std::exception& E) override;

private:
    // A document taken: a complete note in the download folder, a complete event in the events'
    // (summaries are the caller's to book).
    void GuardarDocumento(const dist::TdocZipCollectionItem& e);
    std::function<QString(const TDocumentoFiscal&)> Verificador();
    QString FNomeArq;
    std::unique_ptr<dist::TRetDistDFeInt> FRet;
};

class TNFeEnvioWebService : public TNFeWebService {
public:
    explicit TNFeEnvioWebService(TVorqNFe& AOwner);
    QString ClassName() const override { return QStringLiteral("TNFeEnvioWebService"); }
    void Clear() override;
    bool Executar() override { return TNFeWebService::Executar(); }
    QByteArray XMLEnvio; // the document to send, as bytes
    QString URLEnvio;
    QString SoapActionEnvio;
    QString Versao() const { return FVersao; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarVersaoDadosSoap() override;
    QString GerarMsgErro(const std::exception& E) override;

private:
    QString FVersao;
};

class TWebServices {
public:
    explicit TWebServices(TVorqNFe& AOwner);
    ~TWebServices();
    TWebServices(const TWebServices&) = delete;
    TWebServices& operator=(const TWebServices&) = delete;

    TVorqNFe& VorqNFe() { return FVorqNFe; }
    TNFeStatusServico& StatusServico() { return *FStatusServico; }
    TNFeRecepcao& Enviar() { return *FEnviar; }
    TNFeRetRecepcao& Retorno() { return *FRetorno; }
    TNFeRecibo& Recibo() { return *FRecibo; }
    TNFeConsulta& Consulta() { return *FConsulta; }
    TNFeInutilizacao& Inutilizacao() { return *FInutilizacao; }
    TNFeConsultaCadastro& ConsultaCadastro() { return *FConsultaCadastro; }
    TNFeEnvEvento& EnvEvento() { return *FEnvEvento; }
    TNFeConsNFeDest& ConsNFeDest() { return *FConsNFeDest; }
    TNFeDownloadNFe& DownloadNFe() { return *FDownloadNFe; }
    TAdministrarCSCNFCe& AdministrarCSCNFCe() { return *FAdministrarCSCNFCe; }
    TDistribuicaoDFe& DistribuicaoDFe() { return *FDistribuicaoDFe; }
    TNFeEnvioWebService& EnvioWebService() { return *FEnvioWebService; }

    bool Envia(int ALote, bool ASincrono = false, bool AZipado = false);
    bool Envia(const QString& ALote, bool ASincrono = false, bool AZipado = false);
    void Inutiliza(const QString& CNPJ, const QString& AJustificativa, int Ano, int Modelo, int Serie,
                   int NumeroInicial, int NumeroFinal);

    // The wait between receipt queries (milliseconds); a plain sleep unless replaced (tests record).
    std::function<void(unsigned)> Aguardar;
    // Called by Envia with the batch's receipt as soon as the authority took the batch, before its
    // answer is asked for: a caller keeps it, so a batch whose answer never arrives is not lost.
    std::function<void(const QString& Recibo)> AoReceberRecibo;

private:
    TVorqNFe& FVorqNFe;
    std::unique_ptr<TNFeStatusServico> FStatusServico;
    std::unique_ptr<TNFeRecepcao> FEnviar;
    std::unique_ptr<TNFeRetRecepcao> FRetorno;
    std::unique_ptr<TNFeRecibo> FRecibo;
    std::unique_ptr<TNFeConsulta> FConsulta;
    std::unique_ptr<TNFeInutilizacao> FInutilizacao;
    std::unique_ptr<TNFeConsultaCadastro> FConsultaCadastro;
    std::unique_ptr<TNFeEnvEvento> FEnvEvento;
    std::unique_ptr<TNFeConsNFeDest> FConsNFeDest;
    std::unique_ptr<TNFeDownloadNFe> FDownloadNFe;
    std::unique_ptr<TAdministrarCSCNFCe> FAdministrarCSCNFCe;
    std::unique_ptr<TDistribuicaoDFe> FDistribuicaoDFe;
    std::unique_ptr<TNFeEnvioWebService> FEnvioWebService;
};

} // namespace vorq
