#pragma once
// The one table of a supplier's authorised note as an outsider could hand it on: content put
// before, after and inside the signed element, a second or nested issuer, a CNPJ in another
// namespace, names in another letter case, unknown elements and attributes, a second digest, issue
// time or total inside the signed element, a certificate not valid when the note was issued or
// received, one not for signing, one of an authority the office does not trust; and the
// untampered note. Every reader of outside signed documents runs it: each row
// with the message its verification gives (the start of it where it carries dates).
#include "support/assinatura_teste.h"
#include "support/sefaz_stub.h"
#include "support/test_certs.h"

#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <functional>

namespace zeltest {

struct NotaAdulterada {
    const char* nome;
    QByteArray xml;     // the nfeProc: the signed note and the authority's protocol
    QString chave;
    bool comListaDeAC;  // the office names its trusted authorities (the test CA)
    QString erro;       // the verification's message, or its start; empty: the note holds
};

// nota(numero, emissao): the unsigned NFe of the supplier 44555666000177 to the company, numbered
// and dated so; each row gets its own number from primeiro on.
inline QList<NotaAdulterada> NotasAdulteradas(const std::function<QByteArray(int, const QDateTime&)>& nota,
                                              int primeiro)
{
    const CertificadosTeste& certs = certificadosTeste();
    const QDateTime agora = QDateTime::currentDateTime();
    int numero = primeiro;
    const auto substituir = [](QByteArray x, const QByteArray& de, const QByteArray& para) {
        const qsizetype i = x.indexOf(de);
        return i < 0 ? x : x.replace(i, de.size(), para);
    };
    const auto fazer = [&](const char* nome, const QByteArray& certificado, const QDateTime& emissao,
                           const std::function<QByteArray(QByteArray)>& antes,
                           const std::function<QByteArray(QByteArray)>& depois, bool lista, const QString& erro) {
        const QByteArray assinado = AssinarComo(certificado, antes(nota(numero++, emissao)), "NFe", "infNFe");
        const QRegularExpression id("Id=\"NFe([0-9]{44})\""), digest("<DigestValue>([^<]+)</DigestValue>");
        const QString chave = id.match(QString::fromUtf8(assinado)).captured(1);
        const QString valor = digest.match(QString::fromUtf8(assinado)).captured(1);
        const QByteArray proc = "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + assinado +
                                ProtNFe(chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                        QStringLiteral("135260000000001"), valor)
                                    .toUtf8() +
                                "</nfeProc>";
        return NotaAdulterada{nome, depois(proc), chave, lista, erro};
    };
    const auto igual = [](QByteArray x) { return x; };
    const auto inserir = [&](const QByteArray& onde, const QByteArray& texto, bool depoisDoPonto) {
        return [=](QByteArray x) { return substituir(x, onde, depoisDoPonto ? onde + texto : texto + onde); };
    };
    const QByteArray totalFalso = "<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total>";
    const QByteArray destFalso = "<dest><CNPJ>99888777000166</CNPJ><xNome>OUTRO</xNome></dest>";
    const QString emitente = QStringLiteral("Erro: O certificado da assinatura (CNPJ 44.555.666/0001-77) ");
    const auto noEmit = [](const QString& elemento) {
        return QStringLiteral("Erro: O elemento %1 não é aceito dentro de <emit> no elemento <infNFe> assinado")
            .arg(elemento);
    };
    // The protocol says the authority received the note then.
    const auto recebidaEm = [](const QDateTime& quando) {
        return [quando](QByteArray x) {
            static const QRegularExpression dh("<dhRecbto>[^<]*</dhRecbto>");
            return QString::fromUtf8(x)
                .replace(dh, QStringLiteral("<dhRecbto>%1</dhRecbto>")
                                 .arg(quando.toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate)))
                .toUtf8();
        };
    };
    const QByteArray dataAntiga = "2020-01-02T10:00:00-03:00";
    const QByteArray resumoFalso = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    return {
        fazer("intacta", certs.fornecedor.pfx, agora, igual, igual, false, QString()),
        fazer("intacta, com a lista de AC", certs.fornecedor.pfx, agora, igual, igual, true, QString()),
        fazer("total e dest antes do elemento assinado", certs.fornecedor.pfx, agora, igual,
              inserir("<infNFe", totalFalso + destFalso, false), false,
              QStringLiteral("Erro: O elemento <total> não é aceito dentro de <NFe>")),
        fazer("dest depois da assinatura", certs.fornecedor.pfx, agora, igual, inserir("</Signature>", destFalso, true),
              false, QStringLiteral("Erro: O elemento <dest> não é aceito dentro de <NFe>")),
        fazer("total entre a nota e o protocolo", certs.fornecedor.pfx, agora, igual,
              inserir("</NFe>", totalFalso, true), false,
              QStringLiteral("Erro: O elemento <total> não é aceito dentro de <nfeProc>")),
        fazer("valor alterado dentro do elemento assinado", certs.fornecedor.pfx, agora, igual,
              inserir("<vNF>", "1", true), false, QStringLiteral("Erro: Assinatura é inválida")),
        fazer("segundo emit", certs.fornecedor.pfx, agora,
              inserir("</emit>", "<emit><CNPJ>11222333000181</CNPJ><xNome>EMPRESA X</xNome></emit>", true), igual,
              false, QStringLiteral("Erro: O elemento <infNFe> assinado contém mais de um grupo <emit>")),
        fazer("emit aninhado com outro CNPJ", certs.fornecedor.pfx, agora,
              inserir("<emit>", "<emit><CNPJ>11222333000181</CNPJ></emit>", true), igual, false,
              QStringLiteral("Erro: O grupo <emit> aparece dentro de <emit>, fora do seu lugar no elemento <infNFe> "
                             "assinado")),
        fazer("CNPJ de outro namespace antes do verdadeiro", certs.fornecedor.pfx, agora,
              inserir("<emit>", "<CNPJ xmlns=\"urn:outro\">11222333000181</CNPJ>", true), igual, false,
              QStringLiteral("Erro: O elemento <CNPJ> no elemento <infNFe> assinado está no namespace \"urn:outro\", e "
                             "não no namespace http://www.portalfiscal.inf.br/nfe")),
        fazer("certificado vencido na emissão", certs.fornecedorVencido.pfx, agora, igual, igual, false,
              emitente + QStringLiteral("não era válido em ")),
        fazer("certificado vencido hoje, válido na emissão e no recebimento", certs.fornecedorVencido.pfx,
              agora.addDays(-15), igual, recebidaEm(agora.addDays(-15).addSecs(3600)), false, QString()),
        fazer("certificado válido na emissão, vencido no recebimento", certs.fornecedorVencido.pfx, agora.addDays(-15),
              igual, igual, false, emitente + QStringLiteral("não era mais válido em ")),
        fazer("certificado sem uso de chave para assinar", certs.fornecedorSemAssinatura.pfx, agora, igual, igual,
              false, emitente + QStringLiteral("não é de assinatura")),
        fazer("cnpj em minúsculas antes do verdadeiro no emit", certs.fornecedor.pfx, agora,
              inserir("<emit>", "<cnpj>11222333000181</cnpj>", true), igual, false,
              noEmit(QStringLiteral("<cnpj>")) + QStringLiteral(": o leiaute o escreve <CNPJ>")),
        fazer("Cnpj ao lado do verdadeiro no emit", certs.fornecedor.pfx, agora,
              inserir("</CNPJ>", "<Cnpj>11222333000181</Cnpj>", true), igual, false,
              noEmit(QStringLiteral("<Cnpj>")) + QStringLiteral(": o leiaute o escreve <CNPJ>")),
        fazer("dhemi antes do verdadeiro", certs.fornecedor.pfx, agora,
              inserir("<dhEmi>", "<dhemi>" + dataAntiga + "</dhemi>", false), igual, false,
              QStringLiteral("Erro: O elemento <dhemi> não é aceito dentro de <ide> no elemento <infNFe> assinado: o "
                             "leiaute o escreve <dhEmi>")),
        fazer("elemento desconhecido no emit", certs.fornecedor.pfx, agora,
              inserir("</xNome>", "<xApelido>OUTRO</xApelido>", true), igual, false, noEmit(QStringLiteral("<xApelido>"))),
        fazer("atributo a mais num item", certs.fornecedor.pfx, agora, inserir("nItem=", "origem=\"1\" ", false), igual,
              false,
              QStringLiteral("Erro: O elemento <det> traz o atributo origem, que o leiaute não admite no elemento "
                             "<infNFe> assinado")),
        fazer("atributo cujo valor imita o Id de outra nota", certs.fornecedor.pfx, agora,
              [](QByteArray x) { // after the real one, as a canonical text puts it before it
                  const qsizetype fim = x.indexOf('"', x.indexOf("Id=\"NFe") + 4);
                  return x.insert(fim + 1, " A=\"Id='NFe35260399888777000166550010000009991000000019'\"");
              },
              igual, false,
              QStringLiteral("Erro: O elemento <infNFe> traz o atributo A, que o leiaute não admite no elemento "
                             "<infNFe> assinado")),
        fazer("DigestValue dentro de infAdic", certs.fornecedor.pfx, agora,
              [&](QByteArray x) {
                  const QByteArray digest = "<DigestValue>" + resumoFalso + "</DigestValue>";
                  return x.contains("<infAdic>") ? substituir(x, "<infAdic>", "<infAdic>" + digest)
                                                 : substituir(x, "</infNFe>", "<infAdic>" + digest + "</infAdic></infNFe>");
              },
              igual, false,
              QStringLiteral("Erro: O elemento <DigestValue> não é aceito dentro de <infAdic> no elemento <infNFe> "
                             "assinado")),
        fazer("duas datas de emissão", certs.fornecedor.pfx, agora,
              inserir("</dhEmi>", "<dhEmi>" + dataAntiga + "</dhEmi>", true), igual, false,
              QStringLiteral("Erro: O elemento <ide> contém mais de um elemento <dhEmi>")),
        fazer("dEmi de outro leiaute antes do dhEmi", certs.fornecedor.pfx, agora,
              inserir("<dhEmi>", "<dEmi>2020-01-02</dEmi>", false), igual, false,
              QStringLiteral("Erro: O elemento <dEmi> não é aceito dentro de <ide> no elemento <infNFe> assinado: ele "
                             "é do leiaute até a 2.00, e o documento é da versão ")),
        fazer("segundo vNF no total", certs.fornecedor.pfx, agora, inserir("</vNF>", "<vNF>1.00</vNF>", true), igual,
              false, QStringLiteral("Erro: O elemento <ICMSTot> contém mais de um elemento <vNF>")),
        fazer("certificado de AC fora da lista", certs.fornecedorEstranho.pfx, agora, igual, igual, true,
              emitente + QStringLiteral("não é de uma autoridade certificadora confiável")),
    };
}

} // namespace zeltest
