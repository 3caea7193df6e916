#pragma once
// Configuration tree of a document component: general settings, web-service settings,
// certificate settings and file settings. Settings the SSL facade needs are forwarded to the
// owner's facade the moment they change. A document family refines a branch by subclassing
// and overriding the matching creator of TConfiguracoes.
#include "fiscal_toolkit/layout/conversao.h"
#include "fiscal_toolkit/security/dfe_ssl.h"
#include "fiscal_toolkit/xml/time_zone_conf.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

namespace vorq {

class TVorqDFe;
class TConfiguracoes;

class TGeralConf {
public:
    explicit TGeralConf(TConfiguracoes& AConfiguracoes);
    virtual ~TGeralConf() = default;
    virtual void Assign(const TGeralConf& DeGeralConf);

    TSSLLib SSLLib() const { return FSSLLib; }
    void SetSSLLib(TSSLLib v);
    TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
    void SetSSLCryptLib(TSSLCryptLib v);
    TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
    void SetSSLHttpLib(TSSLHttpLib v);
    TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
    void SetSSLXmlSignLib(TSSLXmlSignLib v);
    TdcTipoEmissao FormaEmissao() const { return FFormaEmissao; }
    void SetFormaEmissao(TdcTipoEmissao v);
    int FormaEmissaoCodigo() const { return FFormaEmissaoCodigo; }
    QString FormatoAlerta() const;
    void SetFormatoAlerta(const QString& v) { FFormatoAlerta = v; }

    bool Salvar = true;
    bool ExibirErroSchema = true;
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;
    bool ValidarDigest = true;

protected:
    TConfiguracoes& FConfiguracoes;

private:
    void RecalcularSSLLib();
    TSSLLib FSSLLib = libNone;
    TSSLCryptLib FSSLCryptLib = cryNone;
    TSSLHttpLib FSSLHttpLib = httpNone;
    TSSLXmlSignLib FSSLXmlSignLib = xsNone;
    TdcTipoEmissao FFormaEmissao = teNormal;
    int FFormaEmissaoCodigo = 1;
    QString FFormatoAlerta = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    bool FCalcSSLLib = true;
};

class TWebServicesConf {
public:
    explicit TWebServicesConf(TConfiguracoes& AConfiguracoes);
    virtual ~TWebServicesConf() = default;
    virtual QByteArray LerTabelaDoArquivo();
    virtual QByteArray LerTabelaDoRecurso();
    virtual void Assign(const TWebServicesConf& DeWebServicesConf);
    virtual void LerParams();

    bool Visualizar = false;
    QString UF() const { return FUF; }
    void SetUF(const QString& v);
    int UFCodigo() const { return FUFCodigo; }
    TdcTipoAmbiente Ambiente() const { return FAmbiente; }
    void SetAmbiente(TdcTipoAmbiente v);
    int AmbienteCodigo() const { return FAmbienteCodigo; }
    QString ProxyHost() const { return FProxyHost; }
    void SetProxyHost(const QString& v);
    QString ProxyPort() const { return FProxyPort; }
    void SetProxyPort(const QString& v);
    QString ProxyUser() const { return FProxyUser; }
    void SetProxyUser(const QString& v);
    QString ProxyPass() const { return FProxyPass; }
    void SetProxyPass(const QString& v);
    unsigned AguardarConsultaRet = 0;
    int Tentativas() const { return FTentativas; }
    void SetTentativas(int v) { FTentativas = v <= 0 ? 5 : v; }
    unsigned IntervaloTentativas() const { return FIntervaloTentativas; }
    void SetIntervaloTentativas(unsigned v) { FIntervaloTentativas = v <= 1000 ? 1000 : v; }
    bool AjustaAguardaConsultaRet = false;
    bool Salvar = false;
    QStringList Params;
    void SetParams(const QStringList& v) { Params = v; }
    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int v);
    // PEM file with the CAs that the tax authority's servers must chain to (empty: the system's).
    QString ArquivoCA() const { return FArquivoCA; }
    void SetArquivoCA(const QString& v);
    // Largest answer taken from the tax authority's servers, in bytes (<= 0: the default, 32 MiB).
    qint64 TamanhoMaximoResposta() const { return FTamanhoMaximoResposta; }
    void SetTamanhoMaximoResposta(qint64 v);
    QString QuebradeLinha = QStringLiteral("|");
    TTimeZoneConf TimeZoneConf;
    QString ResourceName = QStringLiteral("VorqServicos");

protected:
    TConfiguracoes& FConfiguracoes;

private:
    QString FUF = QStringLiteral("SP");
    int FUFCodigo = 35;
    TdcTipoAmbiente FAmbiente = taHomologacao;
    int FAmbienteCodigo = 2;
    QString FProxyHost, FProxyPort, FProxyUser, FProxyPass;
    int FTentativas = 5;
    unsigned FIntervaloTentativas = 1000;
    int FTimeOut = 5000;
    QString FArquivoCA;
    qint64 FTamanhoMaximoResposta = 32 * 1024 * 1024;
};

class TCertificadosConf {
public:
    explicit TCertificadosConf(TConfiguracoes& AConfiguracoes);
    virtual ~TCertificadosConf() = default;
    virtual void Assign(const TCertificadosConf& DeCertificadosConf);

    QString ArquivoPFX() const { return FArquivoPFX; }
    void SetArquivoPFX(const QString& v);
    QByteArray DadosPFX() const { return FDadosPFX; }
    void SetDadosPFX(const QByteArray& v);
    QString NumeroSerie() const { return FNumeroSerie; }
    void SetNumeroSerie(const QString& v);
    QByteArray Senha() const { return LerSenha(FSenha, FK); }
    void SetSenha(const QByteArray& v);
    bool VerificarValidade = true;
    // The authorities the signers of outside documents must chain to (TDFeSSL::CAsAssinantes).
    QString CAsAssinantes() const { return FCAsAssinantes; }
    void SetCAsAssinantes(const QString& v);

protected:
    TConfiguracoes& FConfiguracoes;

private:
    QString FArquivoPFX;
    QByteArray FDadosPFX;
    QString FNumeroSerie;
    QByteArray FSenha; // scrambled; never kept in the clear
    QByteArray FK;
    QString FCAsAssinantes;
};

enum TTagOrdenacaoPath { opNenhum, opCNPJ, opModelo, opData, opLiteral };
QString TagOrdenacaoPathParaNome(TTagOrdenacaoPath v);

class TOrdenacaoPath {
public:
    TTagOrdenacaoPath& Add(TTagOrdenacaoPath Item = opNenhum)
    {
        FItens.append(Item);
        return FItens.last();
    }
    int Count() const { return int(FItens.size()); }
    TTagOrdenacaoPath Items(int i) const { return FItens.at(i); }
    void Clear() { FItens.clear(); }

private:
    QList<TTagOrdenacaoPath> FItens;
};

class TArquivosConf {
public:
    explicit TArquivosConf(TConfiguracoes& AConfiguracoes);
    virtual ~TArquivosConf() = default;
    virtual void Assign(const TArquivosConf& DeArquivosConf);
    // Folder of a saved document, created when missing (no final separator).
    virtual QString GetPath(const QString& APath, const QString& ALiteral, const QString& CNPJ = QString(),
                            const QDateTime& Data = QDateTime(), const QString& ModeloDescr = QString());

    QString PathSalvar();
    void SetPathSalvar(const QString& v) { FPathSalvar = v; }
    QString PathSchemas();
    void SetPathSchemas(const QString& v) { FPathSchemas = v; }
    QString IniServicos();
    void SetIniServicos(const QString& v) { FIniServicos = v; }
    bool Salvar = true;
    bool AdicionarLiteral = false;
    bool SepararPorCNPJ = false;
    bool SepararPorModelo = false;
    bool SepararPorAno = false;
    bool SepararPorMes() const { return FSepararPorMes; }
    void SetSepararPorMes(bool v);
    bool SepararPorDia() const { return FSepararPorDia; }
    void SetSepararPorDia(bool v);
    TOrdenacaoPath OrdenacaoPath;

protected:
    TConfiguracoes& FConfiguracoes;

private:
    QString FPathSalvar, FPathSchemas, FIniServicos;
    bool FSepararPorMes = false;
    bool FSepararPorDia = false;
};

class TConfiguracoes {
public:
    // AOwner must be the document component; the branches are built by Criar (called by
    // the component right after creation, so a subclass's creators take part).
    explicit TConfiguracoes(TVorqDFe* AOwner);
    virtual ~TConfiguracoes();
    TConfiguracoes(const TConfiguracoes&) = delete;
    TConfiguracoes& operator=(const TConfiguracoes&) = delete;

    void Criar();
    virtual void Assign(const TConfiguracoes& DeConfiguracoes);

    TGeralConf& Geral() { return *FPGeral; }
    TWebServicesConf& WebServices() { return *FPWebServices; }
    TCertificadosConf& Certificados() { return *FPCertificados; }
    TArquivosConf& Arquivos() { return *FPArquivos; }
    const TGeralConf& Geral() const { return *FPGeral; }
    const TWebServicesConf& WebServices() const { return *FPWebServices; }
    const TCertificadosConf& Certificados() const { return *FPCertificados; }
    const TArquivosConf& Arquivos() const { return *FPArquivos; }
    TVorqDFe& Owner() { return *FOwner; }
    // The owner's SSL facade, which receives the forwarded settings.
    TDFeSSL& SSL();

protected:
    virtual std::unique_ptr<TGeralConf> CriarGeral();
    virtual std::unique_ptr<TWebServicesConf> CriarWebServices();
    virtual std::unique_ptr<TCertificadosConf> CriarCertificados();
    virtual std::unique_ptr<TArquivosConf> CriarArquivos();

    std::unique_ptr<TGeralConf> FPGeral;
    std::unique_ptr<TWebServicesConf> FPWebServices;
    std::unique_ptr<TCertificadosConf> FPCertificados;
    std::unique_ptr<TArquivosConf> FPArquivos;

private:
    TVorqDFe* FOwner;
};

} // namespace vorq
