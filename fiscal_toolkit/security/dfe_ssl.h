#pragma once
// Single entry point through which the document layer signs XML, validates it against a
// schema, checks a signature, computes hashes, reads the company certificate and posts SOAP
// requests over TLS with it. Each job goes to an exchangeable back-end chosen by enumeration.
//
// Documents travel through the facade as their encoded bytes (UTF-8 when they declare no other
// encoding): what is signed, digested, sent and saved is exactly those bytes.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

namespace vorq {

class TDocumentoPlano;

// A signed document as the door (TDocumentoFiscal) holds it after its checks: its plain reading
// with the signed element and that element's Signature, and the canonical texts of both as the
// door wrote them into the text it keeps (the signed element's is what the digest must cover).
struct TAssinaturaLida {
    const TDocumentoPlano* plano = nullptr;
    int assinado = -1, assinatura = -1;
    QByteArray infElement;
    QByteArrayView infCanonico, assinaturaCanonica;
};

enum TSSLLib { libNone, libOpenSSL, libCapicom, libCapicomSoap, libWinCrypt, libCustom };
enum TSSLCryptLib { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum TSSLHttpLib { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum TSSLXmlSignLib { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom };
enum TSSLTipoCertificado { tpcDesconhecido, tpcA1, tpcA3 };
enum TSSLDgst { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };
enum TSSLHashOutput { outHexa, outBase64, outBinary };
enum TSSLStoreLocation { slMemory, slLocalMachine, slCurrentUser, slActiveDirectory, slSmartCard };
enum TSSLType { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_SSHv2 };

QString SSLTypeParaNome(TSSLType t);

using TDFeSSLAntesDeAssinar =
    std::function<void(QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                       const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature)>;

class TDadosCertificado {
public:
    QString ThumbPrint;
    QString Certificadora;
    QString CNPJ;
    QDateTime DataVenc;
    QString IssuerName;
    QString NumeroSerie;
    QString RazaoSocial;
    QString SubjectName;
    TSSLTipoCertificado Tipo = tpcDesconhecido;
    QString DERBase64;

    void SetSubjectName(const QString& v);
    void SetIssuerName(const QString& v);
    void Clear();

    static QString GetRazaoSocialFromSubjectName(const QString& SubjectName);
    static QString GetCNPJFromSubjectName(const QString& SubjectName);
    static QString GetCertificadoraFromIssuerName(const QString& IssuerName);
};

class TListaCertificados {
public:
    TDadosCertificado& New();
    void Add(std::unique_ptr<TDadosCertificado> item);
    TDadosCertificado& Objects(int i) { return *FItens.at(size_t(i)); }
    int Count() const { return int(FItens.size()); }
    void Clear() { FItens.clear(); }

private:
    std::vector<std::unique_ptr<TDadosCertificado>> FItens;
};

class TDFeSSL;

class TDFeSSLCryptClass {
public:
    explicit TDFeSSLCryptClass(TDFeSSL& ADFeSSL);
    virtual ~TDFeSSLCryptClass();
    virtual QString ClassName() const { return QStringLiteral("TDFeSSLCryptClass"); }

    virtual void* CertContextWinApi() { return nullptr; }
    virtual QByteArray CertPFXData();
    virtual void Clear();
    virtual QByteArray CalcHash(QIODevice& AStream, TSSLDgst Digest, bool Assina);
    virtual void CarregarCertificado();
    virtual void DescarregarCertificado();
    virtual QString SelecionarCertificado();
    virtual void LerCertificadosStore();
    virtual bool CarregarCertificadoPublico(const QByteArray& DadosX509Base64);

    void CarregarSeNecessario();
    void CarregarSeSemDados();
    bool CertificadoLido() const { return FpCertificadoLido; }
    // Changes whenever a certificate is loaded or unloaded, in any back-end object: whoever keeps
    // something made from the loaded certificate (a signing key) rebuilds it when this moves on.
    quint64 Geracao() const { return FpGeracao; }
    TDadosCertificado& DadosCertificado() { return FpDadosCertificado; }
    TListaCertificados& ListaCertificados() { return FpListaCertificados; }

    QString CertNumeroSerie();
    QString CertIssuerName();
    QString CertCertificadora();
    QDateTime CertDataVenc();
    QString CertSubjectName();
    QString CertRazaoSocial();
    QString CertCNPJ();
    TSSLTipoCertificado CertTipo();

protected:
    QString NaoSuportado(const QString& metodo) const;
    TDadosCertificado FpDadosCertificado;
    TListaCertificados FpListaCertificados;
    TDFeSSL& FpDFeSSL;
    bool FpCertificadoLido = false;
    quint64 FpGeracao = 0;
    void NovaGeracao();
};

class TDFeSSLHttpClass {
public:
    explicit TDFeSSLHttpClass(TDFeSSL& ADFeSSL) : FpDFeSSL(ADFeSSL) {}
    virtual ~TDFeSSLHttpClass() = default;
    virtual QString ClassName() const { return QStringLiteral("TDFeSSLHttpClass"); }
    virtual int HTTPResultCode() { return 0; }
    virtual int InternalErrorCode() { return 0; }
    virtual void ConfigurarHTTP(const QString& URL, const QString& SoapAction, const QString& MimeType);
    virtual QByteArray Enviar(const QByteArray& ConteudoXML, const QString& AURL, const QString& ASoapAction,
                              const QString& AMimeType);

protected:
    TDFeSSL& FpDFeSSL;
};

class TDFeSSLXmlSignClass {
public:
    explicit TDFeSSLXmlSignClass(TDFeSSL& ADFeSSL) : FpDFeSSL(ADFeSSL) {}
    virtual ~TDFeSSLXmlSignClass() = default;
    virtual QString ClassName() const { return QStringLiteral("TDFeSSLXmlSignClass"); }
    virtual QByteArray Assinar(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                               const QString& SignatureNode, const QString& SelectionNamespaces,
                               const QString& IdSignature);
    virtual bool Validar(const QByteArray& ConteudoXML, const QString& ArqSchema, QString& MsgErro);
    virtual bool VerificarAssinatura(const QByteArray& ConteudoXML, QString& MsgErro, const QString& infElement,
                                     const QString& SignatureNode, const QString& SelectionNamespaces);
    // The signature of a document the door read (see TAssinaturaLida), on what it holds: true when
    // the signature holds (the issuer check included), as VerificarAssinatura of the door's text
    // would find. False says nothing more: the caller then verifies the text through
    // VerificarAssinatura, which gives every message. A back-end without this way answers false.
    virtual bool VerificarAssinaturaLida(const TAssinaturaLida&) { return false; }

    // Puts the empty signature template before the last closing tag of docElement.
    static QByteArray InserirAssinatura(const QByteArray& AXml, bool AddX509Data, const QString& docElement,
                                        const QString& IdSignature);
    // Drops a non-UTF-8 declaration and line breaks, and settles the certificate element.
    static QByteArray AjustarXMLAssinado(const QByteArray& AXml, const QString& CertificadoDER);

    // Subject of the certificate of the last signature found valid (empty after a failure).
    // A valid signature says only that the content is intact under that certificate.
    QString AssinanteVerificado() const { return FAssinanteVerificado; }

protected:
    TDFeSSL& FpDFeSSL;
    QString FAssinanteVerificado;
};

class TDFeSSL {
public:
    TDFeSSL();
    ~TDFeSSL();
    TDFeSSL(const TDFeSSL&) = delete;
    TDFeSSL& operator=(const TDFeSSL&) = delete;

    void Clear();

    // Back-end choices: each change replaces the back-end object.
    TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
    void SetSSLCryptLib(TSSLCryptLib v);
    TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
    void SetSSLHttpLib(TSSLHttpLib v);
    TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
    void SetSSLXmlSignLib(TSSLXmlSignLib v);
    TDFeSSLCryptClass& SSLCryptClass() { return *FSSLCryptClass; }
    TDFeSSLHttpClass& SSLHttpClass() { return *FSSLHttpClass; }
    TDFeSSLXmlSignClass& SSLXmlSignClass() { return *FSSLXmlSignClass; }

    TSSLType SSLType = LT_all;
    TSSLStoreLocation StoreLocation = slCurrentUser;
    QString StoreName = QStringLiteral("My");
    QString ProxyHost, ProxyPort, ProxyUser, ProxyPass;
    int TimeOut = 5000;
    QString NameSpaceURI;
    bool UseCertificateHTTP = true;
    // PEM file with the CAs that the tax authority's server chain must reach; empty = system store.
    QString ArquivoCA;
    // The certification authorities the signers of the documents read must chain to: a file of
    // CA certificates (PEM, or one DER) or a folder of such files; empty: the signer's authority
    // is not checked, and the check says so once (AvisoSemCAsDado).
    QString CAsAssinantes;
    bool AvisoSemCAsDado = false;
    qint64 TamanhoMaximoResposta = 32 * 1024 * 1024;   // largest answer taken, in bytes
    TDFeSSLAntesDeAssinar AntesDeAssinar;

    QString ArquivoPFX() const { return FArquivoPFX; }
    void SetArquivoPFX(const QString& v);
    QByteArray DadosPFX() const { return FDadosPFX; }
    void SetDadosPFX(const QByteArray& v);
    QString NumeroSerie() const { return FNumeroSerie; }
    void SetNumeroSerie(const QString& v);
    QByteArray Senha() const;
    void SetSenha(const QByteArray& v);

    QByteArray Assinar(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                       const QString& SignatureNode = QString(), const QString& SelectionNamespaces = QString(),
                       const QString& IdSignature = QString());
    QByteArray Enviar(QByteArray& ConteudoXML, const QString& AURL, const QString& ASoapAction,
                      const QString& AMimeType = QString());
    bool Validar(const QByteArray& ConteudoXML, const QString& ArqSchema, QString& MsgErro);
    bool VerificarAssinatura(const QByteArray& ConteudoXML, QString& MsgErro, const QString& infElement = QString(),
                             const QString& SignatureNode = QString(),
                             const QString& SelectionNamespaces = QString());
    bool VerificarAssinaturaLida(const TAssinaturaLida& Lida);

    QByteArray CalcHash(QIODevice* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                        bool Assina = false);
    QByteArray CalcHash(const QByteArray& AString, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                        bool Assina = false);
    QByteArray CalcHash(const QStringList& AStringList, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                        bool Assina = false);
    QByteArray CalcHashArquivo(const QString& NomeArquivo, TSSLDgst Digest, TSSLHashOutput ModoSaida = outHexa,
                               bool Assina = false);

    void CarregarCertificado();
    void CarregarCertificadoSeNecessario();
    void DescarregarCertificado();
    void LerCertificadosStore();
    QString SelecionarCertificado();
    bool CarregarCertificadoPublico(const QByteArray& DadosX509Base64);
    void* CertContextWinApi();
    void ValidarCNPJCertificado(const QString& CNPJDocumento);

    bool CertificadoLido() const;
    QString CertNumeroSerie() { return FSSLCryptClass->CertNumeroSerie(); }
    QDateTime CertDataVenc() { return FSSLCryptClass->CertDataVenc(); }
    QString CertCertificadora() { return FSSLCryptClass->CertCertificadora(); }
    QString CertIssuerName() { return FSSLCryptClass->CertIssuerName(); }
    QString CertSubjectName() { return FSSLCryptClass->CertSubjectName(); }
    QString AssinanteVerificado() const { return FSSLXmlSignClass->AssinanteVerificado(); }
    QString CertRazaoSocial() { return FSSLCryptClass->CertRazaoSocial(); }
    QString CertCNPJ() { return FSSLCryptClass->CertCNPJ(); }
    TSSLTipoCertificado CertTipo() { return FSSLCryptClass->CertTipo(); }
    TDadosCertificado& DadosCertificado() { return FSSLCryptClass->DadosCertificado(); }
    TListaCertificados& ListaCertificados() { return FSSLCryptClass->ListaCertificados(); }
    int HTTPResultCode() { return FSSLHttpClass->HTTPResultCode(); }
    int InternalErrorCode() { return FSSLHttpClass->InternalErrorCode(); }

private:
    void DescarregarSeLido();

    TSSLCryptLib FSSLCryptLib = cryNone;
    TSSLHttpLib FSSLHttpLib = httpNone;
    TSSLXmlSignLib FSSLXmlSignLib = xsNone;
    std::unique_ptr<TDFeSSLCryptClass> FSSLCryptClass;
    std::unique_ptr<TDFeSSLHttpClass> FSSLHttpClass;
    std::unique_ptr<TDFeSSLXmlSignClass> FSSLXmlSignClass;
    QString FArquivoPFX;
    QByteArray FDadosPFX;
    QString FNumeroSerie;
    QByteArray FSenha; // scrambled with FK; never kept in the clear
    QByteArray FK;
};

// Password keeping shared with the certificate settings: scrambled under a fresh key made from
// the time of day; unchanged when the same password is set again.
void GuardarSenha(const QByteArray& nova, QByteArray& guardada, QByteArray& chave);
QByteArray LerSenha(const QByteArray& guardada, const QByteArray& chave);

} // namespace vorq
