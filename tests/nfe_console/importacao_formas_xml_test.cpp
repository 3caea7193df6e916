// One supplier's authorised note in the forms the writers of notes give a file (declaration or none,
// byte order mark, line ends and indentation, namespace declarations, quotes, attribute order, empty
// elements, character references, comments), each signed after it was shaped, as its writer signs
// it, so that its signature holds on the canonical text: through the clerk's roads (the console's
// "Importação" of the file, the component's load of a file, the inbound tool's reading) each is
// taken with the same values, and its twin with one byte of a value changed after signing is refused.
#include "nfe_console/importacao_arquivo_nfe.h"
#include "nfe_model/nfe_writer.h"
#include "support/c14n_libxml2.h"
#include "support/notas_genuinas.h"
#include "tests/nfe_services/nfe_services_fixture.h"

#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <QRegularExpression>

#include <functional>
#include <memory>

namespace importacao_formas {

using namespace vorq;

// The canonical text of the first element so named, where it stands in the text.
QByteArray CanonicoNoLugar(const QByteArray& texto, const char* nome)
{
    const std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
        xmlReadMemory(texto.constData(), int(texto.size()), nullptr, nullptr, XML_PARSE_NONET), xmlFreeDoc);
    if (!doc)
        return {};
    QByteArray r;
    xmlNodePtr no = zeltest::PrimeiroElemento(xmlDocGetRootElement(doc.get()), nome);
    return no && zeltest::CanonicoLibxml2(doc.get(), no, nullptr, r) ? r : QByteArray();
}

// The first value of the element so named (with or without a prefix) replaced by valor.
QByteArray TrocarValor(const QByteArray& texto, const char* nome, const QByteArray& valor)
{
    const QRegularExpression re(QStringLiteral("(<(?:ds:)?%1>)[^<]*(</)").arg(QLatin1String(nome)));
    const QRegularExpressionMatch m = re.match(QString::fromUtf8(texto));
    if (!m.hasMatch())
        return texto;
    const QString t = QString::fromUtf8(texto);
    return (t.left(m.capturedEnd(1)) + QString::fromLatin1(valor) + t.mid(m.capturedStart(2))).toUtf8();
}

// The note's signature made again on the text as shaped, as its writer makes it: the digest of
// infNFe's canonical text where it stands, then SignedInfo's signed with the supplier's key; the
// authority's protocol carries that digest.
QByteArray Assinar(const QByteArray& texto)
{
    const bool sha256 = texto.contains("xmlenc#sha256");
    const EVP_MD* md = sha256 ? EVP_sha256() : EVP_sha1();
    const QByteArray inf = CanonicoNoLugar(texto, "infNFe");
    unsigned char h[EVP_MAX_MD_SIZE];
    unsigned int nh = 0;
    EVP_Digest(inf.constData(), size_t(inf.size()), h, &nh, md, nullptr);
    const QByteArray resumo = QByteArray(reinterpret_cast<const char*>(h), int(nh)).toBase64();
    QByteArray x = TrocarValor(TrocarValor(texto, "DigestValue", resumo), "digVal", resumo);

    const QByteArray info = CanonicoNoLugar(x, "SignedInfo");
    const zeltest::CertificadosTeste& c = zeltest::certificadosTeste();
    const std::unique_ptr<BIO, int (*)(BIO*)> bio(BIO_new_mem_buf(c.fornecedor.keyPem.constData(),
                                                                  int(c.fornecedor.keyPem.size())),
                                                  BIO_free);
    const std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> chave(
        PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, const_cast<char*>(c.senha.constData())), EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    size_t n = 0;
    if (!chave || EVP_DigestSignInit(ctx.get(), nullptr, md, nullptr, chave.get()) != 1
        || EVP_DigestSign(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(info.constData()),
                          size_t(info.size())) != 1)
        return {};
    QByteArray assinatura(qsizetype(n), '\0');
    EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(assinatura.data()), &n,
                   reinterpret_cast<const unsigned char*>(info.constData()), size_t(info.size()));
    assinatura.resize(qsizetype(n));
    return TrocarValor(x, "SignatureValue", assinatura.toBase64());
}

// Each element on a line of its own, indented by its depth, with the line end eol; a field's text
// stays on its line.
QByteArray Recuado(const QByteArray& x, const QByteArray& eol)
{
    QByteArray r;
    int nivel = 0;
    for (qsizetype i = 0; i < x.size();) {
        const qsizetype f = x.indexOf('>', i) + 1;
        const QByteArray tag = x.mid(i, f - i);
        if (tag.startsWith("<?") || tag.startsWith("<!")) {
            r += tag + eol;
        } else if (tag.startsWith("</")) {
            r += QByteArray(2 * --nivel, ' ') + tag + eol;
        } else if (tag.endsWith("/>")) {
            r += QByteArray(2 * nivel, ' ') + tag + eol;
        } else if (f < x.size() && x[f] != '<') { // a field: its text and end tag on the same line
            const qsizetype fim = x.indexOf('>', x.indexOf('<', f)) + 1;
            r += QByteArray(2 * nivel, ' ') + x.mid(i, fim - i) + eol;
            i = fim;
            continue;
        } else {
            r += QByteArray(2 * nivel++, ' ') + tag + eol;
        }
        i = f;
    }
    return r;
}

QByteArray Trocar(QByteArray x, const QByteArray& de, const QByteArray& para) { return x.replace(de, para); }

QByteArray TrocarRe(const QByteArray& x, const char* re, const char* para)
{
    return QString::fromUtf8(x).replace(QRegularExpression(QString::fromLatin1(re)), QString::fromLatin1(para)).toUtf8();
}

// The signature's elements written with the prefix ds.
QByteArray ComPrefixoDs(QByteArray x)
{
    x.replace("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">",
              "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\">");
    for (const char* n : {"Signature", "SignedInfo", "CanonicalizationMethod", "SignatureMethod", "Reference",
                          "Transforms", "Transform", "DigestMethod", "DigestValue", "SignatureValue", "KeyInfo",
                          "X509Data", "X509Certificate"})
        x = TrocarRe(x, (QByteArray("<(/?)") + n + "([ >/])").constData(), (QByteArray("<\\1ds:") + n + "\\2").constData());
    return x;
}

// The CA's certificate in base64, as X509Certificate carries one.
QByteArray CertificadoDaAC()
{
    QByteArray pem = zeltest::certificadosTeste().caPem;
    pem = pem.mid(pem.indexOf('\n') + 1);
    return pem.left(pem.indexOf("-----")).replace("\n", "").replace("\r", "");
}

// The note's values as read (the model written back without its signature and protocol), with the
// protocol's and the signature's that the readers take.
QString Valores(const TNFe& lida)
{
    TNFe nfe = lida;
    const TProcNFe p = nfe.procNFe;
    const QString certificado = QString(nfe.signature.X509Certificate).remove(QRegularExpression(QStringLiteral("\\s")));
    nfe.signature = TNFeSignature();
    nfe.procNFe = TProcNFe();
    TNFeW w(nfe);
    w.GerarXml();
    return w.Gerador().ArquivoFormatoXML
           + QStringList{p.chNFe, p.nProt, p.dhRecbto.toString(Qt::ISODate), QString::number(p.cStat), p.xMotivo,
                         p.verAplic, certificado}
                 .join(u'|');
}

struct Forma {
    const char* nome;
    std::function<QByteArray(const QByteArray&)> moldar; // the authorised note (no declaration) as written
    const char* recusa = nullptr; // the door refuses it so, in its message (null: taken)
    // The signed text as its writer writes the signature's value (nothing: as computed).
    std::function<QByteArray(const QByteArray&)> escrever = [](const QByteArray& x) { return x; };
};

TEST(ImportacaoFormasXmlTest, NotaAutorizadaEmCadaFormaDeEscritaLidaIgualEAdulteradaRecusada)
{
    zeltest::TempDir dir;
    std::unique_ptr<TVorqNFe> comp = nfetest::CriarComponente(dir);
    TNotasFiscais& notas = comp->NotasFiscais();
    NotaFiscal& origem = notas.Add();
    nfetest::PreencherNotaValida(origem.NFe());
    origem.NFe().Emit.CNPJCPF = QStringLiteral("44555666000181");
    origem.NFe().Emit.xNome = QStringLiteral("Comercio de Pecas Ltda");
    origem.NFe().Dest.CNPJCPF = QStringLiteral("11222333000181");
    origem.NFe().Ide.nNF = 501;
    // (the program's writer leaves accents out; a supplier's keeps them)
    const QByteArray nfe = Trocar(origem.GerarXML(), "Comercio de Pecas", "Comércio de Peças D'Oeste &amp;");
    notas.Clear();
    const zeltest::NotaAutorizada a = zeltest::AutorizadaPeloFornecedor(nfe);
    ASSERT_TRUE(a.xml.contains("Comércio de Peças")) << a.xml.toStdString();

    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray xsi = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
    const auto naRaiz = [](const QByteArray& x, const QByteArray& atributos) {
        return Trocar(x, "<nfeProc versao=\"4.00\"", "<nfeProc versao=\"4.00\"" + atributos);
    };
    // Each signed element's attributes in the other order, the root's namespace first.
    const auto outraOrdem = [](const QByteArray& x) {
        QByteArray r = TrocarRe(x, "<infNFe ([A-Za-z]+=\"[^\"]*\") ([A-Za-z]+=\"[^\"]*\")>", "<infNFe \\2 \\1>");
        return Trocar(r, "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">",
                      "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">");
    };
    const auto aspasSimples = [](const QByteArray& x) { return TrocarRe(x, "(<[^>]* [A-Za-z:]+)=\"([^\"]*)\"", "\\1='\\2'"); };
    // (repeated until every attribute of a tag is done)
    const auto todasAspasSimples = [aspasSimples](QByteArray x) {
        for (QByteArray y = aspasSimples(x); y != x; y = aspasSimples(x = y)) {
        }
        return x;
    };
    // The signature's empty elements written with an end tag.
    const auto vaziosAbertos = [](const QByteArray& x) {
        const qsizetype i = x.indexOf("<Signature");
        return x.left(i) + TrocarRe(x.mid(i), "<([A-Za-z]+)([^<>]*[^/<>])/>", "<\\1\\2></\\1>");
    };
    // A base64 value broken in lines of 64 (76) characters, each line ended by eol.
    const auto base64EmLinhas = [](QByteArray x, const char* elemento, const QByteArray& eol, int largura) {
        const QByteArray abre = QByteArray("<") + elemento + '>';
        const qsizetype i = x.indexOf(abre) + abre.size(), f = x.indexOf("</" + abre.mid(1), i);
        QByteArray c = x.mid(i, f - i), linhas;
        for (qsizetype k = 0; k < c.size(); k += largura)
            linhas += eol + c.mid(k, largura);
        return x.replace(i, f - i, linhas + eol);
    };
    const QList<Forma> formas = {
        {"como o fornecedor a gerou, sem declaração", [](const QByteArray& x) { return x; }},
        {"declaração UTF-8", [&](const QByteArray& x) { return decl + x; }},
        {"declaração utf-8 em minúsculas", [&](const QByteArray& x) {
             return "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + x; }},
        {"declaração entre aspas simples", [&](const QByteArray& x) {
             return "<?xml version='1.0' encoding='UTF-8'?>" + x; }},
        {"declaração standalone=\"no\"", [&](const QByteArray& x) {
             return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>" + x; }},
        {"declaração sem encoding e quebra de linha", [&](const QByteArray& x) {
             return "<?xml version=\"1.0\"?>\r\n" + x + "\r\n"; }},
        {"marca de ordem de bytes e declaração", [&](const QByteArray& x) { return bom + decl + x; }},
        {"marca de ordem de bytes sem declaração", [&](const QByteArray& x) { return bom + x; }},
        {"recuada, linhas com LF", [&](const QByteArray& x) { return Recuado(decl + x, "\n"); }},
        {"recuada, linhas com CRLF", [&](const QByteArray& x) { return Recuado(decl + x, "\r\n"); }},
        {"recuada com tabulações", [&](const QByteArray& x) {
             return Trocar(Recuado(decl + x, "\r\n"), "  ", "\t"); }},
        {"xmlns:xsi na raiz", [&](const QByteArray& x) { return decl + naRaiz(x, xsi); }},
        {"xmlns:xsi e xmlns:xsd na raiz, recuada", [&](const QByteArray& x) {
             return Recuado(decl + naRaiz(x, xsi + " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""), "\r\n"); }},
        {"atributos em outra ordem", [&](const QByteArray& x) { return decl + outraOrdem(x); }},
        {"atributos entre aspas simples", [&](const QByteArray& x) { return decl + todasAspasSimples(x); }},
        {"elementos vazios da assinatura com marca de fim", [&](const QByteArray& x) { return decl + vaziosAbertos(x); }},
        {"elementos vazios da assinatura com marca de fim, recuada", [&](const QByteArray& x) {
             return Recuado(decl + vaziosAbertos(x), "\n"); }},
        {"referências de caracteres decimais", [&](const QByteArray& x) {
             return decl + Trocar(Trocar(x, "é", "&#233;"), "ç", "&#231;"); }},
        {"referências de caracteres hexadecimais", [&](const QByteArray& x) {
             return decl + Trocar(Trocar(x, "é", "&#xE9;"), "ç", "&#xe7;"); }},
        {"comentário antes da raiz", [&](const QByteArray& x) {
             return decl + "\n<!-- Gerado pelo sistema do fornecedor -->\n" + x; }},
        {"comentário depois da raiz", [&](const QByteArray& x) { return decl + x + "<!-- fim -->"; }},
        {"protocolo sem Id", [&](const QByteArray& x) { return decl + TrocarRe(x, "<infProt Id=\"[^\"]*\">", "<infProt>"); }},
        {"nfeProc de versão diferente da nota", [&](const QByteArray& x) {
             return decl + Trocar(x, "<nfeProc versao=\"4.00\"", "<nfeProc versao=\"3.10\""); }},
        {"valores base64 em linhas de 64", [&](const QByteArray& x) {
             return decl + base64EmLinhas(x, "X509Certificate", "\n", 64); }, nullptr, [&](const QByteArray& x) {
             return base64EmLinhas(x, "SignatureValue", "\n", 64); }},
        {"valores base64 em linhas de 76 terminadas em &#13;", [&](const QByteArray& x) {
             return decl + base64EmLinhas(x, "X509Certificate", "&#13;\n", 76); }, nullptr, [&](const QByteArray& x) {
             return base64EmLinhas(x, "SignatureValue", "&#13;\n", 76); }},
        {"NFe sem xmlns próprio", [&](const QByteArray& x) {
             return decl + Trocar(x, "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">", "<NFe>"); }},
        {"declaração com espaços", [&](const QByteArray& x) {
             return "<?xml  version = \"1.0\"  encoding = \"UTF-8\" ?>\n" + x; }},
        {"referências de entidades e de caracteres no lugar de & e '", [&](const QByteArray& x) {
             return decl + Trocar(Trocar(x, "&amp;", "&#38;"), "D'Oeste", "D&apos;Oeste"); }},
        {"todas juntas", [&](const QByteArray& x) {
             return bom + Recuado("<?xml version='1.0' encoding='utf-8' standalone='no'?><!-- nota -->"
                                      + naRaiz(todasAspasSimples(vaziosAbertos(outraOrdem(Trocar(x, "é", "&#233;")))),
                                               xsi),
                                  "\r\n");
         }},
        // What the authority does not authorise, whatever writer: prefixes, a second certificate,
        // a signature without its certificate.
        {"assinatura com prefixo ds:", [&](const QByteArray& x) { return decl + ComPrefixoDs(x); },
         "usa um prefixo de namespace"},
        {"X509Data com a cadeia", [&](const QByteArray& x) {
             return decl + Trocar(x, "</X509Certificate>", "</X509Certificate><X509Certificate>" + CertificadoDaAC()
                                                               + "</X509Certificate>");
         }, "contém mais de um elemento <X509Certificate>"},
        {"KeyInfo sem X509Data", [&](const QByteArray& x) {
             return decl + TrocarRe(x, "<X509Data>.*</X509Data>", "");
         }, "Falta o elemento <X509Data>"},
    };

    QString esperado;
    for (const Forma& forma : formas) {
        SCOPED_TRACE(forma.nome);
        const QByteArray genuina = forma.escrever(Assinar(forma.moldar(a.xml)));
        ASSERT_FALSE(genuina.isEmpty());
        // One byte of the first item's value changed after signing.
        QByteArray adulterada = genuina;
        const qsizetype v = adulterada.indexOf("<vProd>") + 7;
        adulterada[v] = adulterada[v] == '9' ? '8' : char(adulterada[v] + 1);
        // Both as an independent check finds them: the genuine one's signature holds on its text,
        // the twin's does not.
        QByteArray err;
        if (!forma.recusa)
            EXPECT_EQ(nfetest::VerificarComXmlsec1(dir, genuina, &err), 0) << err.toStdString();
        EXPECT_NE(nfetest::VerificarComXmlsec1(dir, adulterada, &err), 0);

        for (const bool deVerdade : {true, false}) {
            SCOPED_TRACE(deVerdade ? "genuína" : "adulterada");
            const bool aceita = deVerdade && !forma.recusa;
            const QString arquivo = dir.file(QStringLiteral("nota.xml"));
            dir.write(QStringLiteral("nota.xml"), deVerdade ? genuina : adulterada);

            // The console's "Importação".
            const zel::console::LeituraImportacao r =
                zel::console::LerArquivoImportacao(arquivo, notas, QStringLiteral("11.222.333/0001-81"));
            if (aceita) {
                EXPECT_EQ(r.Recusa.toStdString(), "");
            }
            if (aceita && r.Documentos.size() == 1) {
                const TNFe& n = *r.Documentos[0];
                EXPECT_EQ(n.procNFe.digVal, n.signature.DigestValue);
                if (esperado.isEmpty())
                    esperado = Valores(n);
                EXPECT_EQ(Valores(n).toStdString(), esperado.toStdString());
            } else if (!aceita) {
                EXPECT_NE(r.Recusa, QString());
                EXPECT_TRUE(r.Recusa.contains(QString::fromUtf8(forma.recusa ? forma.recusa : "assinatura")))
                    << r.Recusa.toStdString();
                EXPECT_EQ(notas.Count(), 0);
            }

            // The component's load of a file, and the inbound tool's reading of the document.
            for (const bool doArquivo : {true, false}) {
                SCOPED_TRACE(doArquivo ? "CarregarVerificado" : "AdicionarVerificada");
                notas.Clear();
                try {
                    if (doArquivo)
                        notas.CarregarVerificado(arquivo);
                    else
                        notas.AdicionarVerificada(deVerdade ? genuina : adulterada);
                    EXPECT_TRUE(aceita);
                    ASSERT_EQ(notas.Count(), 1);
                    EXPECT_EQ(Valores(notas.Items(0).NFe()).toStdString(), esperado.toStdString());
                } catch (const EVorqDFeException& e) {
                    EXPECT_FALSE(aceita) << e.Message().toStdString();
                    EXPECT_EQ(notas.Count(), 0);
                }
            }
        }
    }
}

} // namespace importacao_formas
