// The plain-form reader that signs and checks signatures from the document's bytes: its
// canonical text against libxml2's C14N, what it refuses, and the signatures it makes and judges
// against the libxml2 direct way and xmlsec.
#include "fiscal_toolkit/security/dfe_ssl.h"
#include "fiscal_toolkit/security/dfe_xmlsec.h"
#include "fiscal_toolkit/security/documento_plano.h"
#include "nota_assinatura_fixture.h"
#include "support/c14n_libxml2.h"
#include "support/test_certs.h"
#include "support/test_support.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QString>
#include <sys/mman.h>
#include <unistd.h>
#include <tuple>
#include <vector>
#include <gtest/gtest.h>

using namespace vorq;

namespace security_documento_plano_test {

using namespace assinatura_fixture;

// libxml2's C14N 1.0 (no comments) of the first element named apice (the root when empty),
// without the first one named excluida.
QByteArray C14NLibxml2(const QByteArray& xml, const char* apice, const char* excluida, bool* ok)
{
    *ok = false;
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    if (!doc)
        return QByteArray();
    QByteArray r;
    xmlNodePtr raiz = xmlDocGetRootElement(doc);
    *ok = zeltest::CanonicoLibxml2(doc, *apice ? zeltest::PrimeiroElemento(raiz, apice) : raiz,
                                   *excluida ? zeltest::PrimeiroElemento(raiz, excluida) : nullptr, r);
    xmlFreeDoc(doc);
    return r;
}

int IndiceDe(const TDocumentoPlano& d, const char* nome)
{
    if (!*nome)
        return -1;
    for (int i = 0; i < int(d.Elementos().size()); ++i)
        if (d.Nome(i) == QByteArrayView(nome))
            return i;
    return -2;
}

// The canonical text as the digest receives it: the pieces handed on, joined.
QByteArray CanonicoEmPedacos(const TDocumentoPlano& d, int apice, int excluida, int* pedacos = nullptr)
{
    struct Junta {
        QByteArray texto;
        int pedacos = 0;
    } j;
    d.Canonico(apice, excluida, [](void* c, const char* p, qsizetype n) {
        auto* junta = static_cast<Junta*>(c);
        junta->texto.append(p, n);
        ++junta->pedacos;
    }, &j);
    if (pedacos)
        *pedacos = j.pedacos;
    return j.texto;
}

// A long note-like text: runs already canonical of every size, between elements that are not
// (attributes out of order, references C14N writes otherwise, comments), over several buffers.
QByteArray TextoLongo()
{
    QByteArray x = "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + kIdNFe + "\" versao=\"4.00\">";
    for (int i = 0; i < 400; ++i) {
        x += "<det nItem=\"" + QByteArray::number(i) + "\"><prod><xProd>" + QByteArray(i % 97, 'x') + "</xProd></prod>";
        if (i % 7 == 0)
            x += "<infAdProd b=\"1\" a=\"2\">&#65;</infAdProd>";
        if (i % 11 == 0)
            x += "<obs><!-- c -->&gt;</obs>";
        if (i == 200)
            x += "<grande>" + QByteArray(20000, 'g') + "</grande>";
        x += "</det>";
    }
    return x + "</infNFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo/></Signature></NFe>";
}

TEST(DocumentoPlanoTest, TextoCanonicoIgualAoDaLibxml2)
{
    struct Caso {
        const char* nome;
        QByteArray xml;
        const char* apice = "";    // the root when empty
        const char* excluida = ""; // none when empty
    };
    const QByteArray nota = kDecl + "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + kIdNFe + "\" versao=\"4.00\">"
                            + "<ide><cUF>35</cUF><nNF>1</nNF></ide><emit><xNome>A &amp; B</xNome></emit></infNFe>"
                            + "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference URI=\"#"
                            + kIdNFe + "\"><DigestValue/></Reference></SignedInfo></Signature></NFe>";
    // Names and text runs of every length around sixteen bytes, each text run ended by one of
    // the bytes that stop it (or that it takes) at every place.
    QByteArray longos = "<r>";
    const char* marcas[] = {"&amp;", "]", ">", "\xc3\xa7", "\t", "\r\n", "\"'", "<b/>", "<!-- c -->"};
    for (int k = 0; k < 36; ++k) {
        const QByteArray nome = QByteArray(k % 20 + 1, 'n') + "-" + QByteArray::number(k) + "._";
        longos += "<" + nome + ">" + QByteArray(k, 'v') + marcas[k % 9] + QByteArray(k % 17, 'w') + "</" + nome + ">";
    }
    longos += "</r>";
    const Caso casos[] = {
        {"nota", nota},
        {"nomes e textos em torno de dezesseis bytes", longos},
        {"nota: elemento assinado com o namespace herdado", nota, "infNFe"},
        {"nota: SignedInfo com o namespace da assinatura", nota, "SignedInfo"},
        {"nota sem a assinatura", nota, "NFe", "Signature"},
        {"elemento excluido dentro do apice", "<a><b>1</b><c><d/></c>x<c/></a>", "a", "c"},
        {"apice excluido", "<a><b>1</b></a>", "b", "b"},
        {"entidades e referencias no texto",
         "<a>x &lt; y &gt; z &amp; &quot;&apos; &#65;&#x42;&#13;&#x20AC;&#128512; ] ]] > \"'</a>"},
        {"entidades e referencias nos atributos",
         "<a b=\"&lt;&amp;&gt;&quot;&apos;&#9;&#10;&#13;&#x20AC;\" c=\"a>b\" d=\"\"/>"},
        {"ordem dos atributos", "<a z=\"1\" a=\"2\" Id=\"3\" _b=\"x\" a.b=\"y\" a-b=\"z\" A=\"w\" xmlns=\"urn:a\"/>"},
        {"elementos vazios", "<a><b/><c /><d></d><e\t/></a>"},
        {"aspas simples", "<a b='diz \"oi\"' c=\"it's\" d='&apos;&quot;'>'\"</a>"},
        {"espacos nas marcas", "<a  b = \"1\"\n\tc=\"2\"   ><b\n/></a  >"},
        {"declaracao com apostrofos e standalone",
         "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<a>1</a>\n"},
        {"declaracao sem encoding", "<?xml version=\"1.0\"?><a>1</a>"},
        {"quebras CR LF", "<a b=\"x\r\ny\rz\nw\tv\">linha\r\nlinha\rlinha\n\r\n</a>"},
        {"espacos em atributos de elementos ja canonicos",
         "<r><a b=\"x\ty\">1</a><a b=\"x\ny\">2</a><a b=\"x\r\ny\">3</a><a b=\"&#9;\">4</a></r>"},
        {"elementos ja canonicos e os que nao sao",
         "<r><a b=\"1\" c=\"&amp;&lt;&quot;\">&amp;&lt;&gt;</a><a c=\"1\" b=\"2\">x</a><a b=\"&gt;\">x</a>"
         "<a>&quot;</a><a>></a><a><!-- c --></a><a><b/></a><a b='1'/><a >x</a><a>x</a ></r>"},
        {"CR antes de marca", "<a>x\r<b/>\r\n<!-- c -->\r</a>"},
        {"texto nao ASCII", "<a b=\"a\xc3\xa7\xc3\xa3o\">\xc3\x87\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xc2\x80</a>"},
        {"comentarios", "<!-- antes --><a><!-- dentro -->x<!---->y<b><!-- - -->z</b></a><!-- depois -->\n"},
        {"namespaces padrao desfeitos e repetidos",
         "<a xmlns=\"urn:a\"><b xmlns=\"\"><c xmlns=\"\"/><d xmlns=\"urn:a\"/></b><e xmlns=\"urn:a\"/>"
         "<f xmlns=\"urn:f\"><g/></f></a>"},
        {"apice sem namespace sob raiz com namespace", "<a xmlns=\"urn:a\"><b xmlns=\"\"><c/></b></a>", "b"},
        {"apice herdando namespace", "<a xmlns=\"urn:a\"><b><c/></b></a>", "b"},
        {"apice ja canonico herdando namespace",
         "<a xmlns=\"urn:a\"><b c=\"1\" d=\"&amp;\">" + QByteArray(20000, 't') + "<c>&lt;2</c>x</b></a>", "b"},
        {"nomes com pontos, hifens e numeros", "<a.b-c_1 x1=\"1\"><_x/></a.b-c_1>"},
        {"texto longo", TextoLongo(), "infNFe"},
        {"texto longo sem a assinatura", TextoLongo(), "NFe", "Signature"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        bool ok = false;
        const QByteArray esperado = C14NLibxml2(c.xml, c.apice, c.excluida, &ok);
        ASSERT_TRUE(ok);
        TDocumentoPlano d;
        ASSERT_TRUE(d.Ler(c.xml));
        const int apice = *c.apice ? IndiceDe(d, c.apice) : 0;
        ASSERT_GE(apice, 0);
        QByteArray texto;
        d.Canonico(apice, IndiceDe(d, c.excluida), texto);
        EXPECT_EQ(texto, esperado);
        // Handed on in pieces for a digest, the same text.
        int pedacos = 0;
        EXPECT_EQ(CanonicoEmPedacos(d, apice, IndiceDe(d, c.excluida), &pedacos), esperado);
        if (esperado.size() > 30000)
            EXPECT_GT(pedacos, 2); // not built whole
    }
}

// What the reader gives the signature code: attribute values and element text as a parser
// gives them, and the elements in document order with their namespace.
TEST(DocumentoPlanoTest, AtributosTextoENamespaces)
{
    TDocumentoPlano d;
    const QByteArray xml = "<a xmlns=\"urn:a\" Id=\" x\r\ny&#10;&amp; \"><b xmlns=\"urn:b\">"
                           "<c>QU&#x4A;<!-- nota -->\r\nDE=</c></b><d/></a>";
    ASSERT_TRUE(d.Ler(xml));
    ASSERT_EQ(d.Elementos().size(), 4u);
    QByteArray v;
    ASSERT_TRUE(d.Atributo(0, "Id", v));
    EXPECT_EQ(v, QByteArray(" x y\n& "));
    EXPECT_FALSE(d.Atributo(0, "xmlns", v));
    EXPECT_FALSE(d.Atributo(0, "id", v));
    EXPECT_EQ(d.Elementos()[0].atributos, 1);
    EXPECT_EQ(d.Texto(2), QByteArray("QUJ\nDE="));
    EXPECT_EQ(d.Namespace(0), QByteArrayView("urn:a"));
    EXPECT_EQ(d.Namespace(2), QByteArrayView("urn:b"));
    EXPECT_EQ(d.Namespace(3), QByteArrayView("urn:a"));
    EXPECT_EQ(d.Elementos()[0].primeiroFilho, 1);
    EXPECT_EQ(d.Elementos()[1].proximo, 3);
    EXPECT_EQ(d.Elementos()[0].ultimoFilho, 3);
    EXPECT_TRUE(d.TemConteudo(2));
    EXPECT_FALSE(d.TemConteudo(3));

    // Every attribute to a visitor, the declaration apart, each value as Atributo gives it:
    // decoded where it holds a reference or white space, as written otherwise.
    TDocumentoPlano e;
    ASSERT_TRUE(e.Ler("<a xmlns=\"urn:a\" Id=\" x\r\ny&#10;&amp; \" versao='4\"00'/>"));
    std::vector<std::pair<QByteArray, QByteArray>> vistos;
    e.Atributos(
        0,
        [](void* ctx, QByteArrayView nome, QByteArrayView valor) {
            static_cast<decltype(vistos)*>(ctx)->emplace_back(nome.toByteArray(), valor.toByteArray());
        },
        &vistos);
    const decltype(vistos) esperados = {{"Id", " x y\n& "}, {"versao", "4\"00"}};
    EXPECT_EQ(vistos, esperados);
}

// Outside the plain form or not well-formed: refused, so that libxml2 reads it (and reports it).
TEST(DocumentoPlanoTest, RecusaOQueNaoEhDaFormaSimples)
{
    const QByteArray recusados[] = {
        "",
        "   ",
        "\xEF\xBB\xBF<a/>",
        "<!DOCTYPE a><a/>",
        "<a><![CDATA[x]]></a>",
        "<a><?pi x?></a>",
        "<?pi x?><a/>",
        " <?xml version=\"1.0\"?><a/>",
        "<?xml version=\"1.1\"?><a/>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>",
        "<?xml-stylesheet href=\"x\"?><a/>",
        "<x:a xmlns:x=\"urn:x\"/>",
        "<a xmlns:x=\"urn:x\"/>",
        "<a xml:lang=\"pt\"/>",
        "<a>&nbsp;</a>",
        "<a>&#0;</a>",
        "<a>&#x110000;</a>",
        "<a>&#X41;</a>",
        "<a>&#;</a>",
        "<a>& </a>",
        "<a></b>",
        "<a><b></a></b>",
        "<a>",
        "<a></a><b/>",
        "<a>1</a><b>2</b>", // a second root right after the first, both plain fields
        "<a/>x",
        "<a>]]></a>",
        "<a>vvvvvvvvvvvvvvv]]></a>", // where a run of sixteen bytes ends, and past it
        "<a>vvvvvvvvvvvvvvvvvvvvvvvvvvv]]>vvvv</a>",
        "<abcdefghijklmnopqrstu\x01>1</abcdefghijklmnopqrstu\x01>",
        "<a b=\"<\"/>",
        "<a b=\"1\" b=\"2\"/>",
        "<a xmlns=\"urn:a\" xmlns=\"urn:a\"/>",
        "<a b=\"1\"c=\"2\"/>",
        "<a b=1/>",
        "<a b=\"1/>",
        "<a>\xC3</a>",
        "<a>\xC0\x80</a>",
        "<a>\xED\xA0\x80</a>",
        "<a>\xEF\xBF\xBE</a>",
        "<a>\x01</a>",
        "<a b=\"\x0B\"/>",
        "<a><!-- x -- y --></a>",
        "<a><!-- x ---></a>",
        "<a><!-- x</a>",
        "<a xmlns=\"relativo\"/>",
        "<a xmlns=\"urn:a b\"/>",
        "<a xmlns=\"http://www.w3.org/2000/xmlns/\"/>",
        "<\xC3\xA1/>",
        "<1a/>",
        "< a/>",
        "<a></ a>",
        "<a></a x>",
        "<r><a>x</ab></r>",
        "<r><ab>x</a></r>",
        "<r><a>x</a",
        "<a>x</a",
        // end tags of another name with the text going on after them (their names compared a
        // word at a time): a field's and a group's, differing in their first byte, their last,
        // the seventh of seven, the ninth of nine, or one byte longer or shorter
        "<r><abc>x</abd></r>",
        "<r><abc>x</xbc></r>",
        "<r><abc><d/></abd></r>",
        "<r><abcdefg>x</abcdefh></r>",
        "<r><abcdefg><d/></abcdefh></r>",
        "<r><abcdefghi>x</abcdefghj></r>",
        "<r><ab>x</abc></r>",
        "<r><abc>x</ab></r>",
        "<r><ab><d/></abc></r>",
        "<r><abc><d/></ab></r>",
    };
    for (const QByteArray& x : recusados) {
        SCOPED_TRACE(x.toStdString());
        TDocumentoPlano d;
        EXPECT_FALSE(d.Ler(x));
    }
    // Deep nesting is left to libxml2, which has its own limit.
    QByteArray fundo;
    for (int i = 0; i < 300; ++i)
        fundo += "<a>";
    for (int i = 0; i < 300; ++i)
        fundo += "</a>";
    TDocumentoPlano d;
    EXPECT_FALSE(d.Ler(fundo));
}

// The end tag of a field or of a group, for names of every length around the sixteen bytes an end
// tag is compared in, right at the text's end or well before it: taken or refused as libxml2 takes
// or refuses it, and when taken, the element closed where its end tag ends.
TEST(DocumentoPlanoTest, FinsDeMarcaDeTodoTamanhoComoNaLibxml2)
{
    const QByteArray letras = "abcdefghijklmnopqrs";
    for (int n = 1; n <= 18; ++n) {
        const QByteArray nome = letras.left(n);
        QByteArray ultimoOutro = nome;
        ultimoOutro[n - 1] = 'Z';
        const QByteArray fins[] = {
            "</" + nome + ">",      "</" + nome + " >",  "</" + ultimoOutro + ">", "</Z" + nome.mid(1) + ">",
            "</" + nome + "x>",     "</" + nome + "/>",  "</" + nome.left(n - 1) + ">", "</" + nome,
        };
        for (const QByteArray conteudo : {QByteArray("1"), QByteArray(""), QByteArray("<c>2</c>")})
            for (const QByteArray& fimDaMarca : fins)
                for (const QByteArray depois : {QByteArray("</r>"), QByteArray("<b>1</b></r>"),
                                                QByteArray("<b>1</b><c>2</c><d>3</d></r>")}) {
                    const QByteArray antes = "<r><" + nome + ">" + conteudo;
                    const QByteArray xml = antes + fimDaMarca + depois;
                    SCOPED_TRACE(xml.toStdString());
                    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr,
                                                  XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
                    const bool bemFormado = doc != nullptr;
                    xmlFreeDoc(doc);
                    TDocumentoPlano d;
                    ASSERT_EQ(d.Ler(xml), bemFormado);
                    if (!bemFormado)
                        continue;
                    const TDocumentoPlano::Elemento& e = d.Elementos()[1];
                    EXPECT_EQ(d.Nome(1), QByteArrayView(nome));
                    EXPECT_EQ(e.iniFechamento, antes.size());
                    EXPECT_EQ(e.fim, antes.size() + fimDaMarca.size());
                    EXPECT_EQ(d.Elementos()[0].fim, xml.size());
                }
    }
}

// The reading stops at the end of the bytes it is given, wherever a name, a value or the text
// between tags is cut there: each shorter part of a document (none is one) is refused, read from
// the end of a page the page after which cannot be read, so that a byte read past it ends the test.
TEST(DocumentoPlanoTest, PartesDoTextoRecusadasNoSeuFim)
{
    const QByteArray inteiro = "<?xml version=\"1.0\"?><nota><ide><cUF>35</cUF><natOp>VENDA</natOp></ide>"
                               "<det nItem=\"1\"><prod>texto corrido</prod>\n</det><infAdic/></nota>";
    {
        TDocumentoPlano d;
        ASSERT_TRUE(d.Ler(inteiro));
    }
    const size_t pagina = size_t(sysconf(_SC_PAGESIZE));
    void* mapa = mmap(nullptr, 2 * pagina, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapa, MAP_FAILED);
    char* const guarda = static_cast<char*>(mapa) + pagina;
    ASSERT_EQ(mprotect(guarda, pagina, PROT_NONE), 0);
    for (qsizetype n = 1; n <= inteiro.size(); ++n) {
        SCOPED_TRACE(n);
        char* const inicio = guarda - n;
        std::memcpy(inicio, inteiro.constData(), size_t(n));
        TDocumentoPlano d;
        EXPECT_EQ(d.Ler(QByteArrayView(inicio, n)), n == inteiro.size());
    }
    munmap(mapa, 2 * pagina);
}

// Everything a reading leaves: each element's places and links, the flags, and the canonical text.
void EsperarMesmaLeitura(const TDocumentoPlano& a, const TDocumentoPlano& b)
{
    ASSERT_EQ(a.Elementos().size(), b.Elementos().size());
    for (size_t i = 0; i < a.Elementos().size(); ++i) {
        SCOPED_TRACE(i);
        const TDocumentoPlano::Elemento& x = a.Elementos()[i];
        const TDocumentoPlano::Elemento& y = b.Elementos()[i];
        EXPECT_EQ(std::tie(x.ini, x.fimAbertura, x.iniFechamento, x.fim, x.nome, x.tamNome, x.pai, x.primeiroFilho,
                           x.ultimoFilho, x.proximo, x.atributos, x.literal),
                  std::tie(y.ini, y.fimAbertura, y.iniFechamento, y.fim, y.nome, y.tamNome, y.pai, y.primeiroFilho,
                           y.ultimoFilho, y.proximo, y.atributos, y.literal));
        EXPECT_EQ(a.Namespace(int(i)), b.Namespace(int(i)));
    }
    EXPECT_EQ(a.MarcaAssinatura(), b.MarcaAssinatura());
    EXPECT_EQ(a.TemComentarios(), b.TemComentarios());
    EXPECT_EQ(a.FormaEscrita(), b.FormaEscrita());
    QByteArray ca, cb;
    a.Canonico(0, -1, ca);
    b.Canonico(0, -1, cb);
    EXPECT_EQ(ca, cb);
}

// A document given a last child (a signature added before the root's end tag) is read on from
// the reading of the document alone, to the reading of the whole text; what is not of that kind
// is left to a reading from the start.
TEST(DocumentoPlanoTest, LeituraContinuadaIgualALeituraToda)
{
    struct Caso {
        const char* nome;
        QByteArray antes; // read first
        QByteArray depois; // read on from the root's end tag of antes
        bool continua;     // Continuar takes it (else it refuses and Ler decides)
    };
    const QByteArray sig = "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
                           "<Reference URI=\"#x\"/></SignedInfo><SignatureValue>YQ==</SignatureValue></Signature>";
    const QByteArray nota = kDecl + "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + kIdNFe + "\"><ide><cUF>35</cUF>"
                            + "</ide><emit><xNome>A &amp; B</xNome></emit></infNFe>";
    const Caso casos[] = {
        {"nota e assinatura", nota + "</NFe>", nota + sig + "</NFe>", true},
        {"linhas depois da raiz", nota + "</NFe>\n\n", nota + sig + "</NFe>\n", true},
        {"sem declaracao", "<a><b>1</b></a>", "<a><b>1</b><c d=\"2\"/></a>", true},
        // "<a></a>" is not as libxml2 writes it, "<a><c/></a>" is: the end tag right after the
        // start tag told it.
        {"raiz sem conteudo", "<a></a>", "<a><c/></a>", false},
        {"raiz com texto", "<a>x</a>", "<a>x<c>y</c>z</a>", true},
        {"comentario na parte lida", "<a><!-- c --><b/></a>", "<a><!-- c --><b/><c/></a>", true},
        {"comentario na parte nova", "<a><b/></a>", "<a><b/><!-- c --><c/></a>", true},
        {"parte nova fora da forma escrita", "<a><b/></a>", "<a><b/><c></c><d b='1'/></a>", true},
        {"namespace desfeito na parte nova", "<a xmlns=\"urn:a\"><b/></a>", "<a xmlns=\"urn:a\"><b/><c xmlns=\"\"/></a>",
         true},
        {"parte nova malformada", nota + "</NFe>", nota + "<Signature></NFe>", true},
        {"fim da raiz repetido", nota + "</NFe>", nota + "</NFe></NFe>", true},
        {"nada depois do ponto", nota + "</NFe>", nota, true},
        {"marca de fim com espaco", "<a><b/></a >", "<a><b/><c/></a >", false},
        {"texto depois da raiz", "<a><b/></a> ", "<a><b/><c/></a> ", false},
        {"comentario depois da raiz", "<a><b/></a><!-- c -->", "<a><b/><c/></a><!-- c -->", false},
        {"raiz vazia", "<a/>", "<a/>", false},
        {"parte lida diferente", "<a><b>1</b></a>", "<a><b>2</b><c/></a>", false},
        {"leitura anterior recusada", "<a><b></a>", "<a><b><c/></a>", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TDocumentoPlano inteiro, continuado;
        const bool lido = inteiro.Ler(c.depois);
        continuado.Ler(c.antes);
        const qsizetype ponto = c.antes.lastIndexOf("</");
        const bool continuou = continuado.Continuar(c.depois, ponto);
        if (!c.continua) {
            EXPECT_FALSE(continuou);
            continue;
        }
        EXPECT_EQ(continuou, lido);
        if (lido)
            EsperarMesmaLeitura(continuado, inteiro);
    }
    // Read on twice: the second goes on from the first.
    TDocumentoPlano d, inteiro;
    ASSERT_TRUE(d.Ler(QByteArrayView("<a><b/></a>")));
    const QByteArray um = "<a><b/><c/></a>", dois = "<a><b/><c/><d>1</d></a>";
    ASSERT_TRUE(d.Continuar(um, 7));
    ASSERT_TRUE(d.Continuar(dois, 11));
    ASSERT_TRUE(inteiro.Ler(dois));
    EsperarMesmaLeitura(d, inteiro);
    // A long note with every kind of element, and its signature: the same as read whole.
    const QByteArray longo = TextoLongo();
    const qsizetype fimInf = longo.indexOf("<Signature");
    const QByteArray semAssinatura = longo.left(fimInf) + "</NFe>";
    ASSERT_TRUE(d.Ler(semAssinatura));
    ASSERT_TRUE(d.Continuar(longo, fimInf));
    ASSERT_TRUE(inteiro.Ler(longo));
    EsperarMesmaLeitura(d, inteiro);
}

TDFeSSLXmlSignXmlSec& assinador(TDFeSSL& ssl) { return dynamic_cast<TDFeSSLXmlSignXmlSec&>(ssl.SSLXmlSignClass()); }

// Three ways side by side: from the bytes (the default), the libxml2 direct way, and xmlsec.
struct AssinaturaFluxoTest : ::testing::Test {
    const zeltest::CertificadosTeste& certs = zeltest::certificadosTeste();
    zeltest::TempDir dir;
    TDFeSSL fluxo, direta, soXmlSec;
    void SetUp() override
    {
        for (TDFeSSL* s : {&fluxo, &direta, &soXmlSec}) {
            s->SetSSLCryptLib(cryOpenSSL);
            s->SetSSLXmlSignLib(xsXmlSec);
            s->SetDadosPFX(certs.empresa.pfx);
            s->SetSenha(certs.senha);
        }
        assinador(direta).SetViaFluxo(false);
        assinador(soXmlSec).SetViaDireta(false);
    }
    quint64 usosFluxo() { return assinador(fluxo).UsosViaFluxo(); }
    int xmlsec1(const QByteArray& xml, QByteArray* err)
    {
        dir.write("assinado.xml", xml);
        return zeltest::runProgram("xmlsec1",
                                   {"--verify", "--trusted-pem", zeltest::gravarCA(dir.path()), "--id-attr:Id",
                                    QString::fromUtf8(kNs) + QStringLiteral(":infNFe"), dir.file("assinado.xml")},
                                   nullptr, {}, err);
    }
};

// Signing from the bytes gives the bytes of the other ways; a document it does not take goes
// the libxml2 way and still comes out the same.
TEST_F(AssinaturaFluxoTest, AssinaComOsMesmosBytes)
{
    const QByteArray abre = "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + kIdNFe + "\" versao=\"4.00\">" + kEmit;
    const QByteArray fecha = "</infNFe></NFe>";
    struct Caso {
        const char* nome;
        QByteArray xml;
        bool fluxo; // signed from the bytes
    };
    const Caso casos[] = {
        {"nota simples", kDecl + abre + "<ide><cUF>35</cUF><nNF>1</nNF></ide>" + fecha, true},
        {"entidades no texto", kDecl + abre + "<xNome>A &amp; B &lt;C&gt; \"D\" 'E'</xNome>" + fecha, true},
        {"referencias de caractere", kDecl + abre + "<xNome b=\"&#65;&quot;\">&#65;&#x20AC;</xNome>" + fecha, false},
        {"atributos fora de ordem", kDecl + "<NFe xmlns=\"" + kNs + "\"><infNFe versao=\"4.00\" Id=\"" + kIdNFe
                                        + "\">" + kEmit + "<det z=\"1\" a=\"2\" nItem=\"1\"/>" + fecha,
         true},
        {"elementos vazios", kDecl + abre + "<a/><b><c/></b>" + fecha, true},
        {"aspas simples", kDecl + abre + "<a b='1'>x</a>" + fecha, false},
        {"sem declaracao", abre + "<ide/>" + fecha, true},
        {"quebras CR LF", kDecl + abre + "<a>x\r\ny</a>" + fecha, false},
        {"texto nao ASCII", kDecl + abre + "<xNome b=\"\xc3\xa7\">A\xc3\xa7\xc3\xa3o \xf0\x9f\x98\x80</xNome>" + fecha, true},
        {"comentario", kDecl + abre + "<!-- c --><a>1</a>" + fecha, true},
        {"namespace desfeito", kDecl + abre + "<a xmlns=\"\"><b>1</b></a>" + fecha, true},
        {"prefixo", kDecl + "<NFe xmlns=\"" + kNs + "\" xmlns:x=\"urn:x\"><infNFe Id=\"" + kIdNFe + "\"><ide/>" + kEmit + fecha,
         false},
        {"CDATA", kDecl + abre + "<a><![CDATA[x<y]]></a>" + fecha, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const quint64 antes = usosFluxo();
        const QByteArray r = fluxo.Assinar(c.xml, "NFe", "infNFe");
        EXPECT_EQ(usosFluxo() - antes, c.fluxo ? 1u : 0u);
        EXPECT_EQ(r, direta.Assinar(c.xml, "NFe", "infNFe"));
        EXPECT_EQ(r, soXmlSec.Assinar(c.xml, "NFe", "infNFe"));
        QString msg;
        // line breaks are dropped after signing; comments and CDATA inside the note are refused
        const bool esperado = !c.xml.contains('\r') && !c.xml.contains("<!--") && !c.xml.contains("<![CDATA[");
        EXPECT_EQ(soXmlSec.VerificarAssinatura(r, msg, "infNFe"), esperado) << msg.toStdString();
    }
}

// Every way of writing the note's tags and text: signed from the bytes only when the direct way
// would put its output together from them, and with the same bytes either way.
TEST_F(AssinaturaFluxoTest, VariantesDeEscritaComOsMesmosBytes)
{
    const QByteArray abre = "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + kIdNFe + "\" versao=\"4.00\">";
    const QByteArray fecha = "</infNFe></NFe>";
    const QByteArray internos[] = {
        "<a>1</a>", "<a/>", "<a />", "<a></a>", "<a ></a>", "<a>1</a >", "<a b='1'>x</a>", "<a b=\"1\"  c=\"2\">x</a>",
        "<a\tb=\"1\">x</a>", "<a b = \"1\">x</a>", "<a b=\"1\" >x</a>", "<a b=\"1\"/>", "<a b=\"1\" />",
        "<a xmlns=\"urn:x\" b=\"1\">x</a>", "<a b=\"1\" xmlns=\"urn:x\">x</a>", "<a xmlns=\"" + kNs + "\">x</a>",
        "<a>x &gt; y</a>", "<a>x > y</a>", "<a>&amp;&lt;</a>", "<a>&quot;&apos;</a>", "<a>&#65;</a>", "<a>\"'</a>",
        "<a>linha\nlinha</a>", "<a>linha\r\nlinha</a>", "<a>\tx</a>", "<a>\n</a>\n<b>2</b>", "<!-- c --><a>1</a>",
        "<a b=\"&amp;\">x</a>", "<a b=\"&quot;\">x</a>", "<a b=\"x>y\">x</a>", "<a b=\"x\ty\">x</a>",
        "<a b=\"\xc3\xa7\">\xc3\xa3o</a>", "<a z=\"1\" b=\"2\">x</a>",
    };
    std::vector<QByteArray> casos;
    for (const QByteArray& i : internos)
        casos.push_back(kDecl + abre + i + fecha);
    casos.push_back(kDecl + "\n" + abre + "<a/>" + fecha + "\n");
    casos.push_back(kDecl + " " + abre + "<a/>" + fecha);
    casos.push_back(kDecl + "<!-- antes -->" + abre + "<a/>" + fecha);
    casos.push_back(kDecl + abre + "<a/>" + fecha + "<!-- fim -->");
    casos.push_back(abre + "<a/>" + fecha + "\n\n");
    casos.push_back("\n" + abre + "<a/>" + fecha);
    casos.push_back(abre + "<a/>" + fecha + " ");
    casos.push_back("<?xml version=\"1.0\" encoding=\"utf-8\"?>" + abre + fecha);
    int pelosBytes = 0;
    for (const QByteArray& xml : casos) {
        SCOPED_TRACE(xml.toStdString());
        const quint64 antes = usosFluxo();
        const QByteArray r = fluxo.Assinar(xml, "NFe", "infNFe");
        pelosBytes += int(usosFluxo() - antes);
        EXPECT_EQ(r, direta.Assinar(xml, "NFe", "infNFe"));
        EXPECT_EQ(r, soXmlSec.Assinar(xml, "NFe", "infNFe"));
    }
    EXPECT_GE(pelosBytes, 10);
}

// A note checked right after it is signed (its reading then goes on from the signing's) gets the
// verdict and message a signer that never saw it gives, and xmlsec's: every check still runs.
TEST_F(AssinaturaFluxoTest, VerificadaLogoAposAssinarComoPorOutroAssinador)
{
    const QByteArray abre = "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + kIdNFe + "\" versao=\"4.00\">";
    const QByteArray fecha = "</infNFe></NFe>";
    struct Caso {
        const char* nome;
        QByteArray xml;
        bool valido;
    };
    const Caso casos[] = {
        {"nota", kDecl + abre + kEmit + "<ide><nNF>1</nNF></ide>" + fecha, true},
        {"nota sem declaracao", abre + kEmit + "<a/>" + fecha, true},
        {"linhas depois da nota", kDecl + abre + kEmit + fecha + "\n", true},
        {"quebra de linha antes da nota", kDecl + "\n" + abre + kEmit + "<a>1</a>" + fecha, true},
        {"comentario no elemento assinado", kDecl + abre + kEmit + "<!-- c --><a>1</a>" + fecha, false},
        {"outro emitente", kDecl + abre + "<emit><CNPJ>99888777000166</CNPJ></emit>" + fecha, false},
        {"sem emitente", kDecl + abre + "<ide/>" + fecha, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const quint64 antes = usosFluxo();
        const QByteArray r = fluxo.Assinar(c.xml, "NFe", "infNFe");
        ASSERT_EQ(usosFluxo(), antes + 1);
        TDFeSSL outro;
        outro.SetSSLCryptLib(cryOpenSSL);
        outro.SetSSLXmlSignLib(xsXmlSec);
        QString m1, m2, m3;
        EXPECT_EQ(fluxo.VerificarAssinatura(r, m1, "infNFe"), c.valido) << m1.toStdString();
        EXPECT_EQ(usosFluxo(), antes + 2);
        EXPECT_EQ(outro.VerificarAssinatura(r, m2, "infNFe"), c.valido) << m2.toStdString();
        EXPECT_EQ(soXmlSec.VerificarAssinatura(r, m3, "infNFe"), c.valido) << m3.toStdString();
        EXPECT_EQ(m1, m2);
        EXPECT_EQ(m1, m3);
        // Checked again, and a copy altered after it: judged anew.
        EXPECT_EQ(fluxo.VerificarAssinatura(QByteArray(r.constData(), r.size()), m1, "infNFe"), c.valido);
        QByteArray alterada = r;
        alterada.replace("versao=\"4.00\"", "versao=\"4.01\"");
        EXPECT_FALSE(fluxo.VerificarAssinatura(alterada, m1, "infNFe"));
        EXPECT_FALSE(soXmlSec.VerificarAssinatura(alterada, m3, "infNFe"));
        EXPECT_EQ(m1, m3);
    }
}

// What xmlsec1 itself accepts, with entities and non-ASCII text in the signed element.
TEST_F(AssinaturaFluxoTest, Xmlsec1AceitaOQueAssina)
{
    const QByteArray xml = kDecl + "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + kIdNFe
                           + "\" versao=\"4.00\"><emit><CNPJ>11222333000181</CNPJ><xNome>Pe\xc3\xa7" "as &amp; Cia &lt;Ltda&gt;</xNome></emit>"
                           + "<det nItem=\"1\"><prod><cProd/><xProd>A\xc3\xa7\xc3\xa3o</xProd></prod></det></infNFe></NFe>";
    const quint64 antes = usosFluxo();
    const QByteArray r = fluxo.Assinar(xml, "NFe", "infNFe");
    ASSERT_EQ(usosFluxo(), antes + 1);
    QByteArray err;
    EXPECT_EQ(xmlsec1(r, &err), 0) << err.toStdString();
    QString msg;
    EXPECT_TRUE(fluxo.VerificarAssinatura(r, msg, "infNFe")) << msg.toStdString();
    EXPECT_EQ(usosFluxo(), antes + 2);
    EXPECT_TRUE(fluxo.AssinanteVerificado().contains("EMPRESA X:11222333000181"));
}

// Each change of a signed note gets the verdict and message of the other ways; the ones in the
// plain form are judged from the bytes.
TEST_F(AssinaturaFluxoTest, AlteracoesJulgadasComoAsOutrasVias)
{
    const QByteArray xml = kDecl + "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + kIdNFe
                           + "\" versao=\"4.00\"><ide><cUF>35</cUF><nNF>1</nNF></ide>"
                           + "<emit CRT=\"3\"><CNPJ>11222333000181</CNPJ><xNome>A &amp; B</xNome></emit></infNFe></NFe>";
    const QByteArray assinado = fluxo.Assinar(xml, "NFe", "infNFe");
    const qsizetype iniSig = assinado.indexOf("<Signature");
    const QByteArray assinatura = assinado.mid(iniSig, assinado.indexOf("</Signature>") + 12 - iniSig);
    const QByteArray envelopada = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
    struct Caso {
        const char* nome;
        QByteArray de, para;
        bool valido;
        bool fluxo = true; // judged from the bytes
        QByteArray de2 = {}, para2 = {};
    };
    const Caso casos[] = {
        {"intacta", "", "", true},
        {"valor alterado", "<nNF>1</nNF>", "<nNF>2</nNF>", false},
        {"atributo alterado", "CRT=\"3\"", "CRT=\"1\"", false},
        {"atributo em aspas simples", "CRT=\"3\"", "CRT='3'", true},
        {"referencias equivalentes", "<cUF>35</cUF>", "<cUF>&#51;&#x35;</cUF>", true},
        {"quebra CR LF no texto", "<nNF>1</nNF>", "<nNF>1\r\n</nNF>", false},
        {"sem assinatura: pela libxml2", assinatura, "", false, false},
        // The enveloped transform leaves the signature out wherever it is inside the element.
        {"assinatura movida para dentro", "</infNFe>" + assinatura, assinatura + "</infNFe>", true},
        {"Id duplicado em outro elemento", "<ide>", "<ide Id=\"" + kIdNFe + "\">", false},
        {"Id duplicado em outro infNFe", "</infNFe>", "</infNFe><infNFe Id=\"" + kIdNFe + "\"/>", false},
        {"segunda assinatura ao lado", "</NFe>", assinatura + "</NFe>", true},
        {"segunda assinatura dentro do elemento", "</infNFe>", assinatura + "</infNFe>", false},
        {"referencia a outro elemento", "<ide>", "<ide Id=\"outro\">", false, true, "URI=\"#" + kIdNFe, "URI=\"#outro"},
        {"URI para outro elemento", "URI=\"#", "URI=\"#x", false},
        {"URI externa", "URI=\"#" + kIdNFe, "URI=\"http://exemplo/" + kIdNFe, false},
        {"URI vazia", "URI=\"#" + kIdNFe, "URI=\"", false},
        {"transformacao desconhecida", envelopada, "http://www.w3.org/TR/1999/REC-xslt-19991116", false},
        {"transformacao com conteudo", "<Transform Algorithm=\"" + envelopada + "\"/>",
         "<Transform Algorithm=\"" + envelopada + "\"> </Transform>", false},
        {"sem SignedInfo", "<SignedInfo>", "<SignedInfoX>", false, true, "</SignedInfo>", "</SignedInfoX>"},
        // The signature's attributes written otherwise than signers write them (read the general
        // way) or with another value (taken where written) get the same verdicts.
        {"algoritmo em aspas simples", "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"",
         "Algorithm='http://www.w3.org/2000/09/xmldsig#rsa-sha1'", true},
        {"algoritmo com brancos em volta do =", "<DigestMethod Algorithm=\"", "<DigestMethod Algorithm =\n\"", true},
        {"algoritmo com espaco antes do fim da marca", "c14n-20010315\"/>", "c14n-20010315\" />", true},
        {"algoritmo escrito com referencia", "Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"",
         "Algorithm=\"&#104;ttp://www.w3.org/2000/09/xmldsig#sha1\"", true},
        {"algoritmo com tabulacao", "xmldsig#sha1\"", "xmldsig#sha1\t\"", false, false},
        {"algoritmo de digest desconhecido", "xmldsig#sha1\"", "xmldsig#sha2\"", false, false},
        {"algoritmo de assinatura trocado", "xmldsig#rsa-sha1\"", "xmldsig-more#rsa-sha256\"", false, false},
        {"algoritmo vazio", "Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"", "Algorithm=\"\"",
         false},
        {"atributo a mais no metodo", "<SignatureMethod ", "<SignatureMethod Id=\"m\" ", false, false},
        {"URI em aspas simples", "URI=\"#", "URI='#", true, true, kIdNFe + "\">", kIdNFe + "'>"},
        {"URI com referencia", "URI=\"#", "URI=\"&#35;", true},
        {"marca do certificado em maiusculas", "X509Certificate>", "X509CERTIFICATE>", true},
        {"comentario no SignatureValue", "<SignatureValue>", "<SignatureValue><!-- x -->", true},
        // xmlsec refuses base64 without its padding; so do the other ways, leaving it to xmlsec.
        {"valor da assinatura sem o '='", "==</SignatureValue>", "</SignatureValue>", false, false},
        // Values outside the plain form are decoded the general way, to the same verdicts.
        {"valor da assinatura em linhas", "<SignatureValue>", "<SignatureValue>\n", true},
        {"valor da assinatura com '=' antes do fim", "==</SignatureValue>", "=A</SignatureValue>", false, false},
        {"valor da assinatura com caractere de fora", "==</SignatureValue>", "*=</SignatureValue>", false, false},
        {"digest em linhas: outro SignedInfo", "<DigestValue>", "<DigestValue>\n", false},
        {"prefixo: pela libxml2", "<NFe ", "<NFe xmlns:x=\"urn:x\" ", false, false},
        // Outside the canonical form, and read by text readers: refused.
        {"CDATA: pela libxml2", "<nNF>1</nNF>", "<nNF><![CDATA[1]]></nNF>", false, false},
        {"comentario no elemento assinado", "<nNF>1</nNF>", "<!--<nNF>2</nNF>--><nNF>1</nNF>", false},
        {"comentario no emitente", "<xNome>", "<!-- x --><xNome>", false},
        {"malformado: pela libxml2", "</ide>", "</idee>", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray x = assinado;
        if (!c.de.isEmpty()) {
            ASSERT_TRUE(x.contains(c.de));
            x.replace(c.de, c.para);
        }
        if (!c.de2.isEmpty()) {
            ASSERT_TRUE(x.contains(c.de2));
            x.replace(c.de2, c.para2);
        }
        const quint64 antes = usosFluxo();
        QString m1, m2, m3;
        const bool v1 = fluxo.VerificarAssinatura(x, m1, "infNFe");
        EXPECT_EQ(usosFluxo() - antes, c.fluxo ? 1u : 0u);
        EXPECT_EQ(v1, c.valido) << m1.toStdString();
        EXPECT_EQ(direta.VerificarAssinatura(x, m2, "infNFe"), c.valido) << m2.toStdString();
        EXPECT_EQ(soXmlSec.VerificarAssinatura(x, m3, "infNFe"), c.valido) << m3.toStdString();
        EXPECT_EQ(m1, m2);
        EXPECT_EQ(m1, m3);
        EXPECT_EQ(fluxo.AssinanteVerificado().isEmpty(), !v1);
    }
}

// The searches over the whole note (a "Signature" anywhere in it, the certificate's tag) look at
// sixteen places at a time and finish byte by byte: a mark at every place of a block and at the
// very end is found, and an almost-mark is not.
TEST_F(AssinaturaFluxoTest, MarcasAchadasEmQualquerPosicao)
{
    const QByteArray abre = "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + kIdNFe + "\" versao=\"4.00\">";
    for (int desloc = 0; desloc < 20; ++desloc) {
        SCOPED_TRACE(desloc);
        const QByteArray antes = QByteArray(desloc, 'x');
        // "Signature" in a value: the note goes the libxml2 way, which gives the same bytes.
        for (const QByteArray& texto : {QByteArray("Signature"), QByteArray("Signatur"), QByteArray("ignature")}) {
            const QByteArray xml = kDecl + abre + kEmit + "<xObs>" + antes + texto + "</xObs></infNFe></NFe>";
            const quint64 n = usosFluxo();
            const QByteArray r = fluxo.Assinar(xml, "NFe", "infNFe");
            EXPECT_EQ(usosFluxo() - n, texto == "Signature" ? 0u : 1u) << texto.toStdString();
            EXPECT_EQ(r, direta.Assinar(xml, "NFe", "infNFe"));
            // The signed note moves the certificate's tags across the blocks and toward the end.
            QString msg;
            EXPECT_TRUE(fluxo.VerificarAssinatura(r, msg, "infNFe")) << msg.toStdString();
            QByteArray semFim = r;
            semFim.chop(int(sizeof "</NFe>") - 1);
            EXPECT_FALSE(fluxo.VerificarAssinatura(semFim, msg, "infNFe"));
        }
    }
}

// One signer checks, from the bytes, notes signed with SHA-1 and with SHA-256 one after the
// other: the key's checking context follows the digest of each.
TEST_F(AssinaturaFluxoTest, DigestsAlternadosComAMesmaChave)
{
    const QByteArray nota = kDecl + "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + kIdNFe
                            + "\"><ide><nNF>1</nNF></ide>" + kEmit + "</infNFe>";
    const QByteArray modelo256 = nota + ModeloSha256() + "</NFe>";
    const QByteArray sha1 = fluxo.Assinar(nota + "</NFe>", "NFe", "infNFe");
    const QByteArray sha256 = soXmlSec.Assinar(modelo256, "NFe", "infNFe");
    ASSERT_TRUE(sha256.contains("rsa-sha256"));
    QByteArray sha256Alterado = sha256;
    sha256Alterado.replace("<nNF>1</nNF>", "<nNF>2</nNF>");
    struct Caso {
        const char* nome;
        const QByteArray& xml;
        bool valido;
    };
    const Caso casos[] = {
        {"sha1", sha1, true},           {"sha256", sha256, true}, {"sha256 alterado", sha256Alterado, false},
        {"sha1 de novo", sha1, true},   {"sha256 de novo", sha256, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const quint64 antes = usosFluxo();
        QString msg, msgXmlSec;
        EXPECT_EQ(fluxo.VerificarAssinatura(c.xml, msg, "infNFe"), c.valido) << msg.toStdString();
        EXPECT_EQ(usosFluxo(), antes + 1);
        EXPECT_EQ(soXmlSec.VerificarAssinatura(c.xml, msgXmlSec, "infNFe"), c.valido);
        EXPECT_EQ(msg, msgXmlSec);
    }
}

} // namespace security_documento_plano_test
