#pragma once
// XML-signing back-end on libxml2 and xmlsec (OpenSSL engine): enveloped signatures with the
// certificate's PKCS#12 data, schema validation and signature verification. Documents are
// parsed with external entities and network access off.
#include "fiscal_toolkit/security/dfe_ssl.h"

namespace vorq {

class TDFeSSLXmlSignXmlSec : public TDFeSSLXmlSignClass {
public:
    explicit TDFeSSLXmlSignXmlSec(TDFeSSL& ADFeSSL);
    ~TDFeSSLXmlSignXmlSec() override;
    QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignXmlSec"); }

    QByteArray Assinar(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                       const QString& SignatureNode, const QString& SelectionNamespaces,
                       const QString& IdSignature) override;
    bool Validar(const QByteArray& ConteudoXML, const QString& ArqSchema, QString& MsgErro) override;
    bool VerificarAssinatura(const QByteArray& ConteudoXML, QString& MsgErro, const QString& infElement,
                             const QString& SignatureNode, const QString& SelectionNamespaces) override;

    static QByteArray InserirDTD(const QByteArray& AXml, const QByteArray& DTD);

private:
    QByteArray AssinarXmlSec(const QByteArray& X, const QString& SignatureNode, const QString& SelectionNamespaces,
                             const QString& infElement);
    void CriarContextoAssinatura();
    void DestruirContextoAssinatura();
    void* FdsigCtx = nullptr;
    // The signing key, kept while the loaded certificate stays the same: with the OpenSSL
    // back-end it shares the key and certificate already read (FChaveGeracao is the back-end's
    // load it came from); otherwise it is read from the PKCS#12 data and kept while the data and
    // password stay the same. Unpacking a PFX costs far more than the signature itself.
    void* FChave = nullptr;
    QByteArray FChaveOrigem;
    quint64 FChaveGeracao = 0;
    void LiberarChave();

    // Public keys of the certificates the verified documents carried, keyed by the
    // certificate's bytes, most recent first: decoding a certificate costs more than checking
    // the signature with it.
    struct TChavePublica {
        QByteArray der;
        void* chave = nullptr; // xmlSecKeyPtr
        QString assunto;
    };
    static constexpr int kMaxChavesPublicas = 8;
    QList<TChavePublica> FChavesPublicas;
    // The cached entry for the certificate (added when new); null when it cannot be read.
    const TChavePublica* ChavePublica(const QByteArray& der);
};

void InicializarXmlSec(const QString& Motor);
void InicializarXmlSecSeNecessario();
void FinalizarXmlSec();
// Limits a verification context (xmlSecDSigCtx) to same-document references and the transforms
// fiscal documents use; false when xmlsec refuses the settings.
bool RestringirVerificacaoXmlSec(void* DSigCtx);

} // namespace vorq
