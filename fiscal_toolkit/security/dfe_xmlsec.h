#pragma once
// XML-signing back-end on libxml2 and xmlsec (OpenSSL engine): enveloped signatures with the
// certificate's PKCS#12 data, schema validation and signature verification. Documents are
// parsed with external entities and network access off.
#include "fiscal_toolkit/security/dfe_ssl.h"
#include "fiscal_toolkit/security/documento_plano.h"

typedef struct _xmlNode xmlNode;
typedef struct _xmlDoc xmlDoc;

struct x509_st;
struct evp_pkey_st;
struct evp_md_st;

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
    bool VerificarAssinaturaLida(const TAssinaturaLida& Lida) override;

    static QByteArray InserirDTD(const QByteArray& AXml, const QByteArray& DTD);

    // The enveloped signatures of the fiscal documents (one "#Id" reference, enveloped + C14N
    // 1.0, RSA with SHA-1 or SHA-256) are made and checked directly on libxml2's C14N and
    // OpenSSL, on one parse and without xmlsec's XPath node sets; any other shape goes through
    // xmlsec. Off, everything goes through xmlsec (the tests compare both ways).
    void SetViaDireta(bool v) { FViaDireta = v; }
    bool ViaDireta() const { return FViaDireta; }
    // Documents signed or checked the direct way so far.
    quint64 UsosViaDireta() const { return FUsosViaDireta; }
    // Inside the direct way, documents of the plain form (TDocumentoPlano) are read from their
    // bytes without libxml2; off, the direct way parses them (the tests compare both).
    void SetViaFluxo(bool v) { FViaFluxo = v; }
    // Documents signed or checked from their bytes so far (also counted in UsosViaDireta).
    quint64 UsosViaFluxo() const { return FUsosViaFluxo; }

private:
    bool FViaDireta = true;
    bool FViaFluxo = true;
    quint64 FUsosViaDireta = 0;
    quint64 FUsosViaFluxo = 0;
    // The note read by the streaming way, kept from one document to the next: its element list
    // (a hundred kilobytes for a note) is then not taken from and given back to the system on
    // every signature, which cost page faults on the output as well.
    TDocumentoPlano FPlano;
    // The signed text the streaming way handed out last, when FPlano is its reading: it is read
    // on from the note's own reading, and a check of the same text right after (as the program
    // does after signing) then finds it read.
    QByteArray FPlanoAssinado;
    // With it: the signed element and the digest of its canonical text taken when signing.
    int FAssinadoPlano = -1;
    QByteArray FDigestAssinado;
    const evp_md_st* FDigestAlgAssinado = nullptr;
    // The direct ways; false (nothing done) when the document is not of their shape.
    bool AssinarDireto(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                       const QString& SignatureNode, const QString& SelectionNamespaces,
                       const QString& IdSignature, QByteArray& Resultado);
    bool AssinarFluxo(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                      const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature,
                      QByteArray& Resultado);
    enum class TVerificacao { Valida, Invalida, ForaDoFormato };
    TVerificacao VerificarFluxo(const QByteArray& ConteudoXML, const QByteArray& cert, QString& MsgErro,
                                const QString& infElement, const QString& SignatureNode,
                                const QString& SelectionNamespaces);
    TVerificacao VerificarDireto(const QByteArray& ConteudoXML, const QByteArray& cert, QString& MsgErro,
                                 const QString& infElement, const QString& SignatureNode,
                                 const QString& SelectionNamespaces);
    bool VerificarXmlSec(const QByteArray& ConteudoXML, const QByteArray& cert, QString& MsgErro,
                         const QString& infElement, const QString& SignatureNode,
                         const QString& SelectionNamespaces);
    // The signing key (FChave) for the loaded certificate, read when needed.
    void PrepararChave();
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
    evp_pkey_st* FChaveRsa = nullptr; // FChave's RSA key (null for another kind), looked up once
    QByteArray FChaveOrigem;
    quint64 FChaveGeracao = 0;
    void LiberarChave();
    // The signing key's RSA context for one digest (EVP_PKEY_CTX), kept with the key: fetching
    // the algorithm and preparing the key on every signature cost several microseconds.
    void* FContextoRsa = nullptr;
    const void* FMdContextoRsa = nullptr;

    // Public keys of the certificates the verified documents carried, keyed by the
    // certificate's bytes, most recent first: decoding a certificate costs more than checking
    // the signature with it.
    struct TChavePublica {
        QByteArray der;
        void* chave = nullptr; // xmlSecKeyPtr
        evp_pkey_st* rsa = nullptr; // its RSA key (null for another kind), looked up once
        QString assunto;
        QString documento; // the holder's CNPJ or CPF, digits (empty when it names none)
        // The key's RSA checking context for one digest, set up at its first use (EVP_PKEY_CTX).
        mutable void* verificacao = nullptr;
        mutable const void* mdVerificacao = nullptr;
    };
    static constexpr int kMaxChavesPublicas = 8;
    QList<TChavePublica> FChavesPublicas;
    // The cached entry for the certificate (added when new); null when it cannot be read.
    const TChavePublica* ChavePublica(const QByteArray& der);
    // The end of the streaming checks, the signed element's digest taken: it against the
    // signature's, the signature over the canonical SignedInfo, then the issuer. emits: every
    // element of the text named "emit", in order (found as the signed element was).
    // assinaturaCanonica: the Signature's canonical text, when the caller has it (empty: none),
    // from which the SignedInfo's is taken without writing it again.
    QByteArray FSignedInfoCanonico; // ConcluirFluxo's canonical SignedInfo, its block kept
    TVerificacao ConcluirFluxo(const TChavePublica& chavePublica, evp_pkey_st* chave, const TDocumentoPlano& d,
                               int assinado, int signedInfo, const evp_md_st* algAssinatura, const QByteArray& digest,
                               const QByteArray& digestDoc, const QByteArray& valor, const QByteArray& inf,
                               QString& MsgErro, const QList<int>& emits,
                               QByteArrayView assinaturaCanonica = QByteArrayView());
};

void InicializarXmlSec(const QString& Motor);
void InicializarXmlSecSeNecessario();
void FinalizarXmlSec();
// Limits a verification context (xmlSecDSigCtx) to same-document references and the transforms
// fiscal documents use; false when xmlsec refuses the settings.
bool RestringirVerificacaoXmlSec(void* DSigCtx);

// The checks every signature verifier makes around the cryptographic one, on the document's
// libxml2 tree, so that each back-end gives the same verdict and message for the same document.
// infElement names the signed element (its prefix ignored; empty: none). The first two raise
// EVorqDFeException with the message.
// The signed element: exactly one of that name in the tree and in the text (the readers take the
// first they meet); null when infElement is empty.
xmlNode* ElementoAssinadoUnico(xmlDoc* doc, const QByteArray& texto, const QString& infElement);
// The signature's references: only into the document, with the transforms the documents use;
// with a signed element, exactly one, to its Id, and no comment, processing instruction or CDATA
// inside that element (outside the canonical form, yet read by the text readers).
void ConferirReferenciaAssinatura(xmlNode* assinatura, xmlNode* assinado, const QString& infElement);
// After the signature held: the certificate (DER) is the issuer's (the same CPF, or a CNPJ of the
// same company). Empty when it is, else the message; assunto receives the certificate's subject.
QString ConferirEmitenteAssinatura(xmlNode* assinado, const QString& infElement, const QByteArray& certificado,
                                   QString* assunto = nullptr);
// The holder of a certificate (DER) as the messages name it: "CNPJ 11.222.333/0001-81", "CPF ...",
// or its subject when it names neither.
QString TitularCertificado(const QByteArray& certificado);
QString TitularCertificado(x509_st* certificado);
// The canonical text (C14N 1.0, inclusive, without comments) of the element's subtree; false when
// libxml2 fails.
bool TextoCanonicoElemento(xmlDoc* doc, xmlNode* elemento, QByteArray& out);

} // namespace vorq
