// The key and digest that bind a protocol to a note are read at their places in the tree only:
// look-alikes elsewhere in the text (an attribute value, a DigestValue in the note's own content, a
// reference to another element) never stand in for them.
#include "nfe_services/vinculo_protocolo.h"

#include <gtest/gtest.h>

using namespace vorq;

namespace {

const QByteArray kChave = "35240344555666000181550010000001001482135770";
const QByteArray kOutra = "35240311222333000181550010000009991482135771";

// An nfeProc whose parts can be swapped: the infNFe's attributes, what goes inside it, the
// signature's reference and what follows the note.
QByteArray nfeProc(const QByteArray& atributos, const QByteArray& conteudo, const QByteArray& referencia,
                   const QByteArray& protChave = kChave, const QByteArray& digVal = "RElHRVNUUkVBTA==")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
           "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe " +
           atributos + ">" + conteudo +
           "</infNFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>" + referencia +
           "</SignedInfo><SignatureValue>AA==</SignatureValue></Signature></NFe><protNFe versao=\"4.00\"><infProt>"
           "<chNFe>" + protChave + "</chNFe><digVal>" + digVal + "</digVal><cStat>100</cStat></infProt></protNFe>"
           "</nfeProc>";
}

QByteArray referencia(const QByteArray& uri, const QByteArray& digest = "RElHRVNUUkVBTA==")
{
    return "<Reference URI=\"" + uri + "\"><DigestValue>" + digest + "</DigestValue></Reference>";
}

} // namespace

TEST(VinculoProtocolo, KeyAndDigestComeFromTheirPlacesOnly)
{
    const QByteArray id = "Id=\"NFe" + kChave + "\" versao=\"4.00\"";
    const QByteArray ref = referencia("#NFe" + kChave);
    const struct {
        const char* nome;
        QByteArray xml;
        QByteArray chave;
        QString digest;
    } casos[] = {
        {"intacta", nfeProc(id, "<ide/>", ref), kChave, "RElHRVNUUkVBTA=="},
        {"Id de outra nota dentro do valor de outro atributo",
         nfeProc("versao=\"Id='NFe" + kOutra + "'\" Id=\"NFe" + kChave + "\"", "", ref), kChave, "RElHRVNUUkVBTA=="},
        {"DigestValue dentro do conteúdo da nota",
         nfeProc(id, "<infAdic><DigestValue>T1VUUk8=</DigestValue></infAdic>", ref), kChave, "RElHRVNUUkVBTA=="},
        {"referência a outro elemento", nfeProc(id, "", referencia("#NFe" + kOutra)), kChave, ""},
        {"duas referências", nfeProc(id, "", ref + referencia("#NFe" + kChave, "T1VUUk8=")), kChave, ""},
        {"Id fora do padrão", nfeProc("Id=\"" + kChave + "\"", "", referencia("#" + kChave)), "", ""},
        {"sem assinatura", "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe" + kChave + "\"/></NFe>",
         kChave, ""},
        {"outro namespace", nfeProc(id, "", ref).replace("portalfiscal.inf.br/nfe", "exemplo.com/nfe"), "", ""},
        {"não é XML", "<nfeProc><NFe>", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const TVinculoNFe v = LerVinculoNFe(c.xml);
        EXPECT_EQ(v.Chave, QString::fromLatin1(c.chave));
        EXPECT_EQ(v.Digest, c.digest);
    }

    const TVinculoNFe v = LerVinculoNFe(nfeProc(id, "", ref, kOutra, "T1VUUk8="));
    EXPECT_TRUE(v.ComProtocolo);
    EXPECT_EQ(v.chNFe, QString::fromLatin1(kOutra));
    EXPECT_EQ(v.digVal, "T1VUUk8=");
    EXPECT_FALSE(LerVinculoNFe("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"/>").ComProtocolo);
}

TEST(VinculoProtocolo, AProtocolBindsOnlyItsOwnKeyAndDigest)
{
    TVinculoNFe nota;
    nota.Chave = QString::fromLatin1(kChave);
    nota.Digest = QStringLiteral("RElHRVNUUkVBTA==");
    const QString chave = QString::fromLatin1(kChave), outra = QString::fromLatin1(kOutra);
    const struct {
        QString chNFe, digVal, inicio;
    } casos[] = {
        {chave, "RElHRVNUUkVBTA==", ""},
        {chave, " RElHRVNUUkVBTA==\n", ""},
        {outra, "RElHRVNUUkVBTA==", QStringLiteral("O protocolo da SEFAZ é da chave de acesso ") + QString::fromLatin1(kOutra)},
        {chave, "relHRVNUUkVBTA==", "O resumo da assinatura (DigestValue) do XML não é o que a SEFAZ autorizou"},
        {chave, "", "O resumo da assinatura (DigestValue) do XML não é o que a SEFAZ autorizou"},
        {"", "", "A resposta da SEFAZ não traz o protocolo da nota"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chNFe.toStdString() + " / " + c.digVal.toStdString());
        const QString erro = ConferirVinculo(nota, c.chNFe, c.digVal);
        if (c.inicio.isEmpty())
            EXPECT_EQ(erro, QString());
        else
            EXPECT_TRUE(erro.startsWith(c.inicio)) << erro.toStdString();
    }
    // A note without a signature binds no protocol at all.
    nota.Digest.clear();
    EXPECT_FALSE(ConferirVinculo(nota, chave, QStringLiteral("RElHRVNUUkVBTA==")).isEmpty());
}
