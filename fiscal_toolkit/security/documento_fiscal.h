#pragma once
// Signed fiscal documents that come from outside (a supplier's note with the authority's
// protocol, an event with its answer): what every reader of them goes through, so that it reads
// only what the signature covers, from a signer the office trusts.
//
// 0. Its bounds, in one pass over the text before any parse (limites_xml.h): its size, the
//    attributes on one tag, the depth of its tree.
// 1. The shape, before anything is read: an NFe holds its infNFe, the NFC-e supplement and its
//    Signature and nothing else; an nfeProc its NFe and protNFe; an evento its infEvento and
//    Signature; a procEventoNFe its evento and retEvento. Every element is in the document's own
//    namespace (the signature's in its own), written without a prefix; the wrappers, the protocol
//    and the signature hold only their own fields, once each, and attributes; inside the signed
//    element what the published layout of its version admits (leiaute_assinado.h): each element by
//    its exact name, in its place, once unless it repeats, one of each exclusive set, the items
//    numbered 1, 2, 3 ..., only the attributes the layout gives, with values of their pattern, and
//    every value a reader takes in the form of its field. In a note, an element the table does not
//    know is kept (unread) when nothing in it carries a name a reader takes around it. An event is
//    of the key its Id names; a protocol says when the authority received the note. Anything else
//    is refused naming what was found.
// 2. The document is then made again of those parts alone, each as its canonical text (what the
//    signature's digest covers): Texto(). The signature is verified on that text, through the
//    chosen back-end, with the issuer check; then the signer's certificate must have been valid
//    when the document was issued and, when the office names its trusted authorities, chain to
//    one of them.
// 3. The readers are handed Texto(), and nothing of the file outside it. The values the checks
//    bind to (the key, the digest, the issuer, the issue time; the protocol's key, digest and
//    receipt time) are taken from the checked tree, here, and what a reader hands on must equal
//    them.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>

namespace vorq {

class TDFeSSL;
class TDocumentoPlano;

class TDocumentoFiscal {
public:
    // Parses the text and checks its shape; raises EVorqDFeException naming what was found out of
    // its place. Nothing is verified yet.
    explicit TDocumentoFiscal(const QByteArray& xml);
    ~TDocumentoFiscal();
    TDocumentoFiscal(TDocumentoFiscal&&) noexcept;
    TDocumentoFiscal& operator=(TDocumentoFiscal&&) noexcept;

    // The root's name: "NFe", "nfeProc", "evento" or "procEventoNFe".
    QString Raiz() const;
    // The signed element's name ("infNFe", "infEvento") and its Id attribute as written (to name
    // the document in a message; not verified).
    QString ElementoAssinado() const;
    QString Id() const;
    bool Assinado() const;
    bool ComProtocolo() const;
    // The document made of its checked parts only, each as its canonical text, under a UTF-8
    // declaration: the text the signature is verified on and the readers read.
    QByteArray Texto() const;
    // Whether Texto() holds a Signature element (the document's, or its answer's): its text is
    // made of checked parts only, so no other "<Signature" can be in it.
    bool AssinaturaNoTexto() const;

    // The door's own reading of the document, on which the checks ran and from which Texto() was
    // written, so that a reader takes its values from the reading the signature covers instead of
    // parsing Texto() again; null when the document was read another way (then read Texto()).
    // Valid while this object lives.
    const TDocumentoPlano* Leitura() const;

    struct Verificacao {
        QString Erro;      // empty when the document holds
        QString Assinante; // the certificate's holder ("CNPJ ..."), once it was read
        // The holder's name and the name of the authority that issued the certificate (their
        // common names), once it was read: for a message that tells which chain to install.
        QString Titular, Emissor;
        // Once per facade while it names no trusted authorities: that the signer's authority was
        // not checked (for the caller's log or message).
        QString Aviso;
    };
    // Verifies the signature of Texto() through the facade's back-end (issuer check included),
    // then the signer's certificate: valid at the document's issue time (dhEmi, dEmi or
    // dhEvento) and at the protocol's receipt time when there is one, with a key for signing
    // when it says what its key is for, and chained to ssl.CAsAssinantes when it is set. A
    // document without a signature is refused.
    Verificacao Verificar(TDFeSSL& ssl) const;

    // From the checked tree: the issue time the certificate is checked at (invalid when the
    // element gives none); the access key of the signed element's Id (an event's: the note's key
    // its Id carries); the signature's Reference/DigestValue; the issuer's CNPJ or CPF as written
    // (emit's, an event's author's).
    QDateTime Emissao() const;
    QString Chave() const;
    QString Resumo() const;
    QString Emitente() const;
    // The authority's protocol of a note (protNFe/infProt): chNFe, digVal and dhRecbto as it
    // states them (empty or invalid without one). They are the file's claim until they are compared
    // with Chave() and Resumo(), and a query of the key at the authority confirms them.
    QString ProtocoloChave() const;
    QString ProtocoloResumo() const;
    QDateTime Recebimento() const;

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

} // namespace vorq
