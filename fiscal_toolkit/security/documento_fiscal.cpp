#include "fiscal_toolkit/security/documento_fiscal.h"

#include "fiscal_toolkit/security/dfe_openssl.h"
#include "fiscal_toolkit/security/dfe_ssl.h"
#include "fiscal_toolkit/security/dfe_xmlsec.h"
#include "fiscal_toolkit/security/documento_plano.h"
#include "fiscal_toolkit/security/indice_leitura.h"
#include "fiscal_toolkit/security/leiaute_assinado.h"
#include "fiscal_toolkit/xml/limites_xml.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "platform/sys/system.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace vorq {

namespace {

constexpr char kNsNFe[] = "http://www.portalfiscal.inf.br/nfe";
constexpr char kNsDSig[] = "http://www.w3.org/2000/09/xmldsig#";
const QByteArray kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

using Erro = EVorqDFeException;

QString Arg(const char* texto) { return QString::fromUtf8(texto); }

// Names compared by their bytes, their sizes first (most names differ in size). The checks compare
// every element's name with the layout's, a few bytes each: a call per compare costs more than
// the compare itself.
inline bool Igual(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    const char* x = a.data();
    const char* y = b.data();
    for (qsizetype i = 0; i < a.size(); ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

bool Branco(const xmlChar* t)
{
    for (; t && *t; ++t)
        if (*t != ' ' && *t != '\t' && *t != '\r' && *t != '\n')
            return false;
    return true;
}

QString MensagemMarcacao(const QString& pai)
{
    return QStringLiteral("Erro: O documento contém comentário, instrução de processamento ou seção CDATA dentro "
                          "de <%1>")
        .arg(pai);
}

// A text libxml2 gave, freed by its own allocator.
struct LiberarXml {
    void operator()(xmlChar* p) const { xmlFree(p); }
};

// The two readings the checks run on, with one view of them: libxml2's tree, and the plain reading
// of the bytes (documento_plano.h), which holds no node but elements and the text inside them.
// The plain one is taken only for a text without comments; where it cannot tell what the tree
// would, it raises, and the document is then read the libxml2 way, which gives every message.
struct ArvoreXml {
    using No = xmlNodePtr;
    static constexpr No Nulo = nullptr;

    static QByteArrayView Nome(No n) { return QByteArrayView(reinterpret_cast<const char*>(n->name)); }
    static void Numerar(No, int) {}
    // An element's name as written (with its prefix, if any).
    static QString NomeEscrito(No n)
    {
        const QString local = QString::fromUtf8(reinterpret_cast<const char*>(n->name));
        return n->ns && n->ns->prefix
                   ? QString::fromUtf8(reinterpret_cast<const char*>(n->ns->prefix)) + u':' + local
                   : local;
    }
    static bool ComPrefixo(No n) { return n->ns && n->ns->prefix; }
    static QByteArrayView Ns(No n)
    {
        return n->ns && n->ns->href ? QByteArrayView(reinterpret_cast<const char*>(n->ns->href)) : QByteArrayView("");
    }
    static No ProximoElemento(No n)
    {
        while (n && n->type != XML_ELEMENT_NODE)
            n = n->next;
        return n;
    }
    static No PrimeiroFilho(No n) { return ProximoElemento(n->children); }
    static No Seguinte(No n) { return ProximoElemento(n->next); }

    // What is between the child elements of a group: blanks only.
    static void ConferirEntreFilhos(No pai)
    {
        for (xmlNodePtr c = pai->children; c; c = c->next) {
            if (c->type == XML_ELEMENT_NODE)
                continue;
            if (c->type == XML_TEXT_NODE && Branco(c->content))
                continue;
            if (c->type == XML_TEXT_NODE)
                throw Erro(QStringLiteral("Erro: Há texto solto dentro de <%1>").arg(NomeEscrito(pai)));
            throw Erro(MensagemMarcacao(NomeEscrito(pai)));
        }
    }
    // A field: text only (CDATA where cdata allows it, as the NFC-e's QR code is written).
    static void ConferirCampo(No n, bool cdata = false)
    {
        for (xmlNodePtr c = n->children; c; c = c->next) {
            if (c->type == XML_TEXT_NODE || (cdata && c->type == XML_CDATA_SECTION_NODE))
                continue;
            if (c->type == XML_ELEMENT_NODE)
                throw Erro(QStringLiteral("Erro: O campo <%1> contém o elemento <%2>, e não só o seu valor")
                               .arg(NomeEscrito(n), NomeEscrito(c)));
            throw Erro(MensagemMarcacao(NomeEscrito(n)));
        }
    }
    // Every element below the signed element: in the document's namespace, without prefix, and
    // no comment, processing instruction or CDATA (left out of the canonical text the digest covers).
    static void ConferirInterior(No assinado, const QString& onde);
    // f(name, whether it is in a namespace, value) for each attribute.
    template <class F>
    static void Atributos(No n, F&& f)
    {
        for (xmlAttrPtr a = n->properties; a; a = a->next) {
            // Freed also when f refuses the attribute by throwing.
            const std::unique_ptr<xmlChar, LiberarXml> v(xmlNodeListGetString(n->doc, a->children, 1));
            f(QByteArrayView(reinterpret_cast<const char*>(a->name)), a->ns != nullptr,
              QByteArrayView(v ? reinterpret_cast<const char*>(v.get()) : ""));
        }
    }
    static bool TemAtributo(No n, const char* nome) { return xmlHasProp(n, BAD_CAST nome) != nullptr; }
    static QByteArray Atributo(No n, const char* nome)
    {
        xmlChar* v = xmlGetProp(n, BAD_CAST nome);
        const QByteArray r(v ? reinterpret_cast<const char*>(v) : "");
        xmlFree(v);
        return r;
    }
    // A field's value as a parser gives it (references decoded), not trimmed.
    static QByteArrayView ValorCampo(No n, QByteArray& copia)
    {
        xmlChar* v = xmlNodeGetContent(n);
        copia = QByteArray(v ? reinterpret_cast<const char*>(v) : "");
        xmlFree(v);
        return copia;
    }
    static QString TextoDe(No n)
    {
        xmlChar* v = xmlNodeGetContent(n);
        const QString r = QString::fromUtf8(v ? reinterpret_cast<const char*>(v) : "").trimmed();
        xmlFree(v);
        return r;
    }
    // TextoDe in Latin-1 (a certificate's base64).
    static QByteArray TextoLatin1(No n) { return TextoDe(n).toLatin1(); }
    // The canonical text of n (nothing for none) after what out holds.
    static void AnexarCanonico(No n, QByteArray& out)
    {
        QByteArray r;
        if (n && !TextoCanonicoElemento(n->doc, n, r))
            throw Erro(QStringLiteral("Erro: Falha ao escrever o elemento <%1> do documento").arg(NomeEscrito(n)));
        out += r;
    }
    static qsizetype TamanhoDoTexto() { return 0; } // (not known here)
};

// Raised on the plain reading where it cannot tell what libxml2's tree would.
struct ForaDaFormaPlana {};

struct ArvorePlana {
    const TDocumentoPlano& d;
    using No = int;
    static constexpr No Nulo = -1;

    const TDocumentoPlano::Elemento& E(No n) const { return d.Elementos()[size_t(n)]; }
    QByteArrayView Nome(No n) const { return QByteArrayView(d.Bytes().data() + E(n).nome, E(n).tamNome); }
    // What the layout's walk found an element to be, for the readers after it.
    void Numerar(No n, int id) const { d.Numerar(n, id); }
    QString NomeEscrito(No n) const { return QString::fromUtf8(d.Nome(n)); }
    static bool ComPrefixo(No) { return false; } // the plain form has no prefixes
    QByteArrayView Ns(No n) const { return d.Namespace(n); }
    No PrimeiroFilho(No n) const { return E(n).primeiroFilho; }
    No Seguinte(No n) const { return E(n).proximo; }

    // Between the child elements, literal blanks only (a character reference to one, which the
    // tree takes for a blank, goes the libxml2 way): as the reading found them.
    void ConferirEntreFilhos(No pai) const
    {
        if (E(pai).textoSolto)
            throw ForaDaFormaPlana{};
    }
    void ConferirCampo(No n, bool = false) const
    {
        if (PrimeiroFilho(n) >= 0)
            throw ForaDaFormaPlana{};
    }
    // The elements below it follow it in the reading, up to its end.
    void ConferirInterior(No assinado, const QString&) const
    {
        if (Ns(assinado) != QByteArrayView(kNsNFe))
            throw ForaDaFormaPlana{};
        const int ns = E(assinado).ns;
        const int fim = E(assinado).fim;
        const int total = int(d.Elementos().size());
        for (No c = assinado + 1; c < total && E(c).ini < fim; ++c)
            if (E(c).ns != ns)
                throw ForaDaFormaPlana{};
    }
    template <class F>
    void Atributos(No n, F&& f) const
    {
        if (E(n).atributos == 0)
            return;
        d.Atributos(
            n, [](void* ctx, QByteArrayView nome, QByteArrayView valor) { (*static_cast<F*>(ctx))(nome, false, valor); },
            &f);
    }
    bool TemAtributo(No n, const char* nome) const
    {
        QByteArray v;
        return d.Atributo(n, nome, v);
    }
    QByteArray Atributo(No n, const char* nome) const
    {
        QByteArray v;
        d.Atributo(n, nome, v);
        return v;
    }
    // A field's value: the bytes as written unless a reference or a CR is to be turned (asked of
    // every typed field: written where it is asked).
    [[gnu::always_inline]] QByteArrayView ValorCampo(No n, QByteArray& copia) const
    {
        const QByteArrayView bruto(d.Bytes().data() + E(n).fimAbertura, E(n).iniFechamento - E(n).fimAbertura);
        if (E(n).literal) // (the reading found nothing in it to turn)
            return bruto;
        for (const char c : bruto)
            if (c == '&' || c == '\r') {
                copia = d.Texto(n);
                return copia;
            }
        return bruto;
    }
    QString TextoDe(No n) const
    {
        if (PrimeiroFilho(n) >= 0)
            throw ForaDaFormaPlana{};
        if (E(n).textoSimples) // (plain ASCII, nothing to turn: the bytes are the text)
            return QString::fromLatin1(d.Bytes().data() + E(n).fimAbertura, E(n).iniFechamento - E(n).fimAbertura)
                .trimmed();
        return QString::fromUtf8(d.Texto(n)).trimmed();
    }
    // TextoDe in Latin-1 (a certificate's base64): plain ASCII is its own, without the round trip.
    QByteArray TextoLatin1(No n) const
    {
        if (PrimeiroFilho(n) < 0 && E(n).textoSimples)
            return QByteArray(d.Bytes().data() + E(n).fimAbertura, E(n).iniFechamento - E(n).fimAbertura).trimmed();
        return TextoDe(n).toLatin1();
    }
    // The canonical text of n (nothing for none) after what out holds, written there.
    void AnexarCanonico(No n, QByteArray& out) const
    {
        if (n >= 0)
            d.Canonico(n, -1, out);
    }
    qsizetype TamanhoDoTexto() const { return d.Bytes().size(); }
};

template <class A>
bool TemNome(const A& a, typename A::No n, const char* nome)
{
    return Igual(a.Nome(n), QByteArrayView(nome));
}

// The element's name, namespace and prefix: the fiscal documents write their own namespace and
// the signature's without prefixes (the authority refuses prefixes), and their readers look
// elements up by name alone, so an element in another namespace must not stand beside them.
// onde() says where, for the message.
template <class A, class F>
void ConferirNamespace(const A& a, typename A::No n, const char* ns, F&& onde)
{
    if (a.ComPrefixo(n))
        throw Erro(QStringLiteral("Erro: O elemento <%1> %2 usa um prefixo de namespace, que os documentos fiscais "
                                  "não usam")
                       .arg(a.NomeEscrito(n), onde()));
    if (a.Ns(n) != QByteArrayView(ns)) {
        const QString achado = a.Ns(n).isEmpty()
                                   ? QStringLiteral("sem namespace")
                                   : QStringLiteral("no namespace \"%1\"").arg(QString::fromUtf8(a.Ns(n)));
        throw Erro(QStringLiteral("Erro: O elemento <%1> %2 está %3, e não no namespace %4")
                       .arg(a.NomeEscrito(n), onde(), achado, Arg(ns)));
    }
}

void ArvoreXml::ConferirInterior(No assinado, const QString& onde)
{
    for (xmlNodePtr c = assinado->children; c; c = c->next) {
        if (c->type == XML_COMMENT_NODE || c->type == XML_PI_NODE || c->type == XML_CDATA_SECTION_NODE)
            throw Erro(QStringLiteral("Erro: O elemento <%1> assinado contém comentário, instrução de processamento "
                                      "ou seção CDATA")
                           .arg(onde));
        if (c->type != XML_ELEMENT_NODE)
            continue;
        ConferirNamespace(ArvoreXml(), c, kNsNFe, [&] { return QStringLiteral("no elemento <%1> assinado").arg(onde); });
        ConferirInterior(c, onde);
    }
}

QString Cortado(const QString& v) { return v.size() > 60 ? v.left(60) + QStringLiteral("...") : v; }

QString ListaDeNomes(const QList<QString>& nomes)
{
    QString r;
    for (int i = 0; i < nomes.size(); ++i)
        r += (i == 0 ? QString() : i + 1 == nomes.size() ? QStringLiteral(" e ") : QStringLiteral(", ")) + u'<'
             + nomes[i] + u'>';
    return r;
}

// One place in a group's sequence of children.
struct Lugar {
    QByteArrayView nome; // (its size known once, not counted at each compare)
    const char* ns;
    int minimo, maximo;
};

// The children of pai, in the order of the places, each in its namespace: what was found at each
// place (its first element; null when none). Anything else raises naming what was found.
template <class A>
QVarLengthArray<typename A::No, 10> ConferirFilhos(const A& a, typename A::No pai, std::initializer_list<Lugar> lugares)
{
    using No = typename A::No;
    a.ConferirEntreFilhos(pai);
    // (a few places each: kept on the stack, as this runs a dozen times per document)
    const Lugar* const l = lugares.begin();
    const size_t lugaresN = lugares.size();
    const auto nomePai = [&] { return a.NomeEscrito(pai); };
    const auto admite = [&] {
        QList<QString> nomes;
        for (const Lugar& x : lugares)
            nomes << QString::fromUtf8(x.nome);
        return QStringLiteral("dentro de <%1>, que só admite %2%3")
            .arg(nomePai(), ListaDeNomes(nomes), lugaresN > 1 ? QStringLiteral(", nesta ordem") : QString());
    };
    QVarLengthArray<No, 10> achados(qsizetype(lugaresN), A::Nulo);
    QVarLengthArray<int, 16> contagem(qsizetype(lugaresN), 0);
    size_t atual = 0;
    for (No c = a.PrimeiroFilho(pai); c != A::Nulo; c = a.Seguinte(c)) {
        size_t i = atual;
        while (i < lugaresN && !Igual(a.Nome(c), l[i].nome))
            ++i;
        if (i == lugaresN) {
            for (size_t j = 0; j < atual; ++j)
                if (Igual(a.Nome(c), l[j].nome) && contagem[j] >= l[j].maximo)
                    throw Erro(QStringLiteral("Erro: O elemento <%1> contém mais de um elemento <%2>")
                                   .arg(nomePai(), a.NomeEscrito(c)));
            throw Erro(QStringLiteral("Erro: O elemento <%1> não é aceito %2").arg(a.NomeEscrito(c), admite()));
        }
        ConferirNamespace(a, c, l[i].ns, [&] { return QStringLiteral("dentro de <%1>").arg(nomePai()); });
        for (size_t j = atual; j < i; ++j)
            if (contagem[j] < l[j].minimo)
                throw Erro(QStringLiteral("Erro: Falta o elemento <%1> dentro de <%2>")
                               .arg(QString::fromUtf8(l[j].nome), nomePai()));
        if (++contagem[i] > l[i].maximo)
            throw Erro(QStringLiteral("Erro: O elemento <%1> contém mais de um elemento <%2>")
                           .arg(nomePai(), a.NomeEscrito(c)));
        if (achados[i] == A::Nulo)
            achados[i] = c;
        atual = i;
    }
    for (size_t j = atual; j < lugaresN; ++j)
        if (contagem[j] < l[j].minimo)
            throw Erro(QStringLiteral("Erro: Falta o elemento <%1> dentro de <%2>")
                           .arg(QString::fromUtf8(l[j].nome), nomePai()));
    return achados;
}

// The fields of an answer (a protocol, an event's registration), by its line of the layout: each one
// of the line's, once unless the line repeats it (the pending keys of an event's answer), in the
// document's namespace, holding its value only.
template <class A>
void ConferirCamposDaResposta(const A& a, typename A::No grupo, const leiaute::Grupo& g)
{
    using No = typename A::No;
    a.ConferirEntreFilhos(grupo);
    // Which of the line's fields were seen (a bit each), the names compared as bytes: the list of
    // names is made only for a message.
    quint64 vistos = 0;
    for (No c = a.PrimeiroFilho(grupo); c != A::Nulo; c = a.Seguinte(c)) {
        const QByteArrayView nome = a.Nome(c);
        size_t i = 0;
        while (i < g.filhos.size() && !Igual(g.filhos[i].nome, nome))
            ++i;
        if (i == g.filhos.size()) {
            QList<QString> nomes;
            for (const leiaute::Filho& f : g.filhos)
                if (!nomes.contains(QString::fromUtf8(f.nome)))
                    nomes << QString::fromUtf8(f.nome);
            throw Erro(QStringLiteral("Erro: O elemento <%1> não é aceito dentro de <%2>, que só admite %3")
                           .arg(a.NomeEscrito(c), a.NomeEscrito(grupo), ListaDeNomes(nomes)));
        }
        ConferirNamespace(a, c, kNsNFe, [&] { return QStringLiteral("dentro de <%1>").arg(a.NomeEscrito(grupo)); });
        if ((vistos >> i) & 1 && !g.filhos[i].varios)
            throw Erro(QStringLiteral("Erro: O elemento <%1> contém mais de um elemento <%2>")
                           .arg(a.NomeEscrito(grupo), a.NomeEscrito(c)));
        vistos |= quint64(1) << i;
        a.ConferirCampo(c);
    }
}

// A version attribute's number, as toDouble() reads it: "9.99", as every document writes it,
// here (the hundredths divided once, so rounded as a reading of the text is); any other text by
// toDouble().
double NumeroDaVersao(const QByteArray& v)
{
    const auto digito = [](char c) { return c >= '0' && c <= '9'; };
    if (v.size() == 4 && digito(v[0]) && v[1] == '.' && digito(v[2]) && digito(v[3]))
        return double((v[0] - '0') * 100 + (v[2] - '0') * 10 + (v[3] - '0')) / 100.0;
    return v.toDouble();
}

// An answer's group by its line of the layout: its fields in the layout's order, the required ones
// there, each value of a typed field in its form (a time with its offset from the answers of layout
// 3.10 on, as the answer's versao says; ConferirCamposDaResposta has seen that each is one of its
// fields, once).
template <class A>
void ConferirRespostaPeloLeiaute(const A& a, typename A::No grupo, typename A::No resposta, const leiaute::Grupo& g)
{
    const double versao = NumeroDaVersao(a.Atributo(resposta, "versao"));
    QVarLengthArray<bool, 24> visto(qsizetype(g.filhos.size()), false);
    size_t atual = 0;
    for (typename A::No c = a.PrimeiroFilho(grupo); c != A::Nulo; c = a.Seguinte(c)) {
        const QByteArrayView nome = a.Nome(c);
        size_t i = 0;
        while (i < g.filhos.size() && !Igual(g.filhos[i].nome, nome))
            ++i;
        if (i == g.filhos.size())
            continue;
        if (i < atual)
            throw Erro(QStringLiteral("Erro: O elemento <%1> está fora do seu lugar dentro de <%2>, em <%3>")
                           .arg(a.NomeEscrito(c), a.NomeEscrito(grupo), a.NomeEscrito(resposta)));
        atual = i;
        visto[qsizetype(i)] = true;
        if (g.filhos[i].tipo.forma == leiaute::Tipo::Nenhuma)
            continue;
        QByteArray copia;
        const QByteArrayView valor = a.ValorCampo(c, copia);
        QString forma;
        if (!leiaute::ValorDoTipo(g.filhos[i].tipo, valor, versao, &forma))
            throw Erro(QStringLiteral("Erro: O campo <%1> de <%2> tem o valor \"%3\", que não é %4")
                           .arg(a.NomeEscrito(c), a.NomeEscrito(resposta), Cortado(QString::fromUtf8(valor)), forma));
    }
    for (size_t i = 0; i < g.filhos.size(); ++i)
        if (g.filhos[i].obrigatorio && !visto[qsizetype(i)])
            throw Erro(QStringLiteral("Erro: Falta o elemento <%1> em <%2>, em <%3>")
                           .arg(QString::fromUtf8(g.filhos[i].nome), a.NomeEscrito(grupo), a.NomeEscrito(resposta)));
}

// Whether v is plainly of the version's pattern (versao: "9.99" or "99.99") or the Id's (a letter
// or '_', then up to 59 letters, digits, '_', '.' or '-'), as every document writes them: then the
// pattern need not run. False says only that it is to be run.
bool SoPadraoSimples(bool versao, QByteArrayView v)
{
    const auto digito = [](char c) { return c >= '0' && c <= '9'; };
    if (versao) {
        const qsizetype n = v.size();
        return (n == 4 || n == 5) && digito(v[0]) && (n == 4 || digito(v[1])) && v[n - 3] == '.' && digito(v[n - 2])
               && digito(v[n - 1]);
    }
    const auto letra = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (v.isEmpty() || v.size() > 60 || !letra(v[0]))
        return false;
    for (const char c : v.sliced(1))
        if (!letra(c) && !digito(c) && c != '.' && c != '-')
            return false;
    return true;
}

// The attributes of the elements around the signed element (the wrappers, the answer, the
// signatures): only those the layout gives each, with values of their form. The signature's
// algorithms and reference are the back-end's to judge.
template <class A>
void ConferirAtributosFora(const A& a, typename A::No raiz, typename A::No assinado)
{
    static const QRegularExpression versao(QStringLiteral("^[0-9]{1,2}\\.[0-9]{2}$"));
    static const QRegularExpression id(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]{0,59}$"));
    struct Admitido {
        QByteArrayView elemento, atributo;
        const QRegularExpression* padrao; // null: any value
    };
    static const Admitido admitidos[] = {
        {"nfeProc", "versao", &versao},         {"procEventoNFe", "versao", &versao},
        {"evento", "versao", &versao},          {"retEvento", "versao", &versao},
        {"protNFe", "versao", &versao},         {"infProt", "Id", &id},
        {"infEvento", "Id", &id},               {"CanonicalizationMethod", "Algorithm", nullptr},
        {"SignatureMethod", "Algorithm", nullptr}, {"Transform", "Algorithm", nullptr},
        {"DigestMethod", "Algorithm", nullptr}, {"Reference", "URI", nullptr},
    };
    const auto visitar = [&](const auto& self, typename A::No n) -> void {
        if (n == assinado)
            return;
        const QByteArrayView elemento = a.Nome(n);
        a.Atributos(n, [&](QByteArrayView nome, bool comNs, QByteArrayView v) {
            const Admitido* achado = nullptr;
            for (const Admitido& x : admitidos)
                if (!comNs && Igual(x.elemento, elemento) && Igual(x.atributo, nome))
                    achado = &x;
            if (!achado)
                throw Erro(QStringLiteral("Erro: O elemento <%1> traz o atributo %2, que o leiaute não admite")
                               .arg(a.NomeEscrito(n), QString::fromUtf8(nome)));
            if (achado->padrao && !SoPadraoSimples(achado->padrao == &versao, v)
                && !achado->padrao->match(QString::fromUtf8(v)).hasMatch())
                throw Erro(QStringLiteral("Erro: O atributo %1 do elemento <%2> tem um valor fora do leiaute: \"%3\"")
                               .arg(QString::fromUtf8(nome), a.NomeEscrito(n), Cortado(QString::fromUtf8(v))));
        });
        for (auto c = a.PrimeiroFilho(n); c != A::Nulo; c = a.Seguinte(c))
            self(self, c);
    };
    visitar(visitar, raiz);
}

// What of a signature the checks bind to: the certificate it carries and its one digest.
template <class A>
struct PartesAssinatura {
    typename A::No certificado = A::Nulo, resumo = A::Nulo;
};

// The signature: one reference, the certificate it carries, nothing else (no Object, no
// second certificate) that a reader could take for it.
template <class A>
PartesAssinatura<A> ConferirAssinatura(const A& a, typename A::No sig)
{
    const auto s = ConferirFilhos(a, sig, {{"SignedInfo", kNsDSig, 1, 1}, {"SignatureValue", kNsDSig, 1, 1},
                                           {"KeyInfo", kNsDSig, 1, 1}});
    const auto info = ConferirFilhos(a, s[0], {{"CanonicalizationMethod", kNsDSig, 1, 1},
                                               {"SignatureMethod", kNsDSig, 1, 1}, {"Reference", kNsDSig, 1, 1}});
    const auto ref = ConferirFilhos(a, info[2], {{"Transforms", kNsDSig, 0, 1}, {"DigestMethod", kNsDSig, 1, 1},
                                                 {"DigestValue", kNsDSig, 1, 1}});
    if (ref[0] != A::Nulo) {
        ConferirFilhos(a, ref[0], {{"Transform", kNsDSig, 1, 2}});
        for (auto t = a.PrimeiroFilho(ref[0]); t != A::Nulo; t = a.Seguinte(t))
            a.ConferirCampo(t);
    }
    const auto chave = ConferirFilhos(a, s[2], {{"X509Data", kNsDSig, 1, 1}});
    const auto dados = ConferirFilhos(a, chave[0], {{"X509Certificate", kNsDSig, 1, 1}});
    for (auto campo : {info[0], info[1], ref[1], ref[2], s[1], dados[0]})
        a.ConferirCampo(campo);
    return {dados[0], ref[2]};
}

// The groups the note's readers take by name anywhere in the text: each in its place, a direct
// child of infNFe, once (autXML and det may repeat).
constexpr QByteArrayView kGruposNFe[] = {"ide",   "emit", "avulsa", "dest",   "retirada", "entrega",
                                  "total", "transp", "cobr", "pag",    "infIntermed", "infAdic",
                                  "exporta", "compra", "cana", "infRespTec"};
constexpr QByteArrayView kGruposRepetidos[] = {"autXML", "det"};
// The groups that name a party by its CNPJ or CPF, which the readers take as the group's first
// one: it must be a direct child, and the only one.
constexpr QByteArrayView kPartes[] = {"emit", "dest", "retirada", "entrega", "autXML", "transporta", "avulsa", "refNF",
                               "refNFP"};

template <class A, size_t N>
bool Entre(const A& a, typename A::No n, const QByteArrayView (&nomes)[N])
{
    const QByteArrayView nome = a.Nome(n);
    for (const QByteArrayView x : nomes)
        if (Igual(nome, x))
            return true;
    return false;
}

// Which of the lists above hold a name (bits), the names listed by their first letter: the walk
// of the signed element asks it of every element of the note, most of which are in none.
enum : unsigned { kEmGruposNFe = 1, kEmGruposRepetidos = 2, kEmPartes = 4 };

unsigned ListasDoNome(QByteArrayView nome)
{
    struct Entrada {
        QByteArrayView nome;
        unsigned listas;
    };
    static const std::array<std::vector<Entrada>, 128> porInicial = [] {
        std::array<std::vector<Entrada>, 128> t;
        const auto incluir = [&](const auto& lista, unsigned bit) {
            for (const QByteArrayView n : lista) {
                std::vector<Entrada>& v = t[size_t(uchar(n.front()))];
                const auto it = std::find_if(v.begin(), v.end(), [&](const Entrada& e) { return Igual(e.nome, n); });
                if (it != v.end())
                    it->listas |= bit;
                else
                    v.push_back({n, bit});
            }
        };
        incluir(kGruposNFe, kEmGruposNFe);
        incluir(kGruposRepetidos, kEmGruposRepetidos);
        incluir(kPartes, kEmPartes);
        return t;
    }();
    if (nome.isEmpty() || uchar(nome.front()) >= porInicial.size())
        return 0;
    for (const Entrada& e : porInicial[size_t(uchar(nome.front()))])
        if (Igual(e.nome, nome))
            return e.listas;
    return 0;
}

// The same by the name's number among the layout's names (every name of the lists is one), for
// every number.
const std::vector<unsigned char>& ListasPorId()
{
    static const std::vector<unsigned char> porId = [] {
        const TNomesConhecidos& nomes = leiaute::NomesDoLeiaute();
        std::vector<unsigned char> r(size_t(nomes.Quantos()), 0);
        for (int k = 0; k < nomes.Quantos(); ++k)
            r[size_t(k)] = static_cast<unsigned char>(ListasDoNome(nomes.Nome(k)));
        return r;
    }();
    return porId;
}

template <class A>
void ConferirParte(const A& a, typename A::No parte)
{
    using No = typename A::No;
    int documentos = 0;
    const auto visitar = [&](const auto& self, No n) -> void {
        for (No c = a.PrimeiroFilho(n); c != A::Nulo; c = a.Seguinte(c)) {
            if (TemNome(a, c, "CNPJ") || TemNome(a, c, "CPF")) {
                if (n != parte)
                    throw Erro(QStringLiteral("Erro: O grupo <%1> do elemento <infNFe> assinado traz o campo <%2> "
                                              "dentro de <%3>, fora do seu lugar")
                                   .arg(a.NomeEscrito(parte), a.NomeEscrito(c), a.NomeEscrito(n)));
                if (++documentos > 1)
                    throw Erro(QStringLiteral("Erro: O grupo <%1> do elemento <infNFe> assinado traz mais de um CNPJ "
                                              "ou CPF")
                                   .arg(a.NomeEscrito(parte)));
                a.ConferirCampo(c);
            }
            self(self, c);
        }
    };
    visitar(visitar, parte);
}

// The attributes of an element inside the signed element: only those the layout gives it, each
// with a value of its pattern (an Id or a version cannot hide in another attribute's value).
// Whether the pattern already accepted these bytes on this thread. An attribute's values repeat
// from item to item and note to note (an item's number, the versions, the namespaces), and a
// pattern's answer for a value never changes: a value it took is not matched again. Only values
// taken are kept, a few thousand at most.
bool AceitoAntes(const QRegularExpression* padrao, QByteArrayView v, bool guardar)
{
    thread_local std::unordered_set<std::string> aceitos;
    thread_local std::string chave;
    chave.assign(reinterpret_cast<const char*>(&padrao), sizeof padrao);
    chave.append(v.data(), size_t(v.size()));
    if (!guardar)
        return aceitos.count(chave) != 0;
    if (aceitos.size() >= 4096)
        aceitos.clear();
    aceitos.insert(chave);
    return true;
}

template <class A>
void ConferirAtributos(const A& a, typename A::No n, const QString& onde)
{
    const QByteArrayView elemento = a.Nome(n);
    a.Atributos(n, [&](QByteArrayView nome, bool comNs, QByteArrayView v) {
        const QRegularExpression* padrao = comNs ? nullptr : leiaute::PadraoDoAtributo(elemento, nome);
        if (!padrao)
            throw Erro(QStringLiteral("Erro: O elemento <%1> traz o atributo %2, que o leiaute não admite no "
                                      "elemento <%3> assinado")
                           .arg(a.NomeEscrito(n), QString::fromUtf8(nome), onde));
        if (leiaute::AceitoSemPadrao(padrao, v) || AceitoAntes(padrao, v, false))
            return;
        const QString valor = QString::fromUtf8(v);
        if (!padrao->match(valor).hasMatch())
            throw Erro(QStringLiteral("Erro: O atributo %1 do elemento <%2> tem um valor fora do leiaute: \"%3\"")
                           .arg(QString::fromUtf8(nome), a.NomeEscrito(n), Cortado(valor)));
        AceitoAntes(padrao, v, true);
    });
}

// The groups around an element of the signed element that a reader cuts out (the nearest last),
// and whether an element the table does not know may be kept there (in a note, not in an event).
struct Contextos {
    QVarLengthArray<const leiaute::Grupo*, 16> grupos;
    bool nota = false;
    // A note's walk on the plain reading (whatever it refuses is read again by libxml2, whose
    // checks give the message) does on the way what the other reading does in passes of its own
    // (ConferirInterior, ConferirInfNFe's groups and parties).
    bool plano = false;
    int assinado = -1, ns = 0;
    const std::vector<unsigned char>* listas = nullptr; // (ListasPorId, asked once per document)
    // The readers' index the walk writes on its way (a note's, on the plain reading); null when
    // none is written, or once it was refused (then recusado).
    TIndiceLeitura* indice = nullptr;
    bool recusado = false;
};

// Where a name the readers take stands, for a message.
QString OndeSeLe(const leiaute::Grupo* g)
{
    return g ? QStringLiteral("dentro de <%1>").arg(QString::fromUtf8(g->nome)) : QStringLiteral("em todo o documento");
}

// What a note's walk on the plain reading checks of each element on the way: its namespace (every
// element of the signed element in the document's), no group of the note's first level below it,
// and each party's one CNPJ or CPF (ConferirInfNFe's pass, on the other reading).
inline void ConferirNaPassagem(const ArvorePlana& a, int x, unsigned listas, const Contextos& ctx)
{
    if (a.E(x).ns != ctx.ns)
        throw ForaDaFormaPlana{};
    if (a.E(x).pai != ctx.assinado && (listas & (kEmGruposNFe | kEmGruposRepetidos)))
        throw ForaDaFormaPlana{};
    if (listas & kEmPartes)
        ConferirParte(a, x);
}

// An element the table does not know where it stands (c, inside a group of the note): kept, unread,
// only when neither it nor anything inside it carries, in any letter case, a name the readers
// search in any group (the nearest around it named) or in the whole document, nor begins with
// "total" (the items are read up to the first tag that does); without attributes, and shaped as
// the layout's elements are (groups of elements, or fields of text). Otherwise raises, base + why.
template <class A>
void ConferirDesconhecido(const A& a, typename A::No c, const Contextos& ctx, const QString& base, const QString& onde)
{
    using No = typename A::No;
    const auto visitar = [&](const auto& self, No x) -> void {
        const QByteArrayView nome = a.Nome(x);
        // "e <x> é um nome que ..." for the element itself, "e ele traz <x>, um nome que ..." below it.
        const QString quem = x == c ? QStringLiteral(": o leiaute não o tem nesse lugar, e <%1> ").arg(a.NomeEscrito(x))
                                    : QStringLiteral(": o leiaute não o tem nesse lugar, e ele traz <%1>, ")
                                          .arg(a.NomeEscrito(x));
        const QString nomeQue = x == c ? QStringLiteral("é um nome que") : QStringLiteral("um nome que");
        if (leiaute::ComecaComoTotal(nome))
            throw Erro(base + quem + (x == c ? QString() : QStringLiteral("que "))
                       + QStringLiteral("começa com \"total\", onde termina a leitura dos itens"));
        if (leiaute::EntreOsLidos(leiaute::LidosNoDocumento(), nome))
            throw Erro(base + quem + nomeQue + QStringLiteral(" se lê %1").arg(OndeSeLe(nullptr)));
        for (qsizetype i = ctx.grupos.size(); i-- > 0;)
            if (leiaute::EntreOsLidos(ctx.grupos[i]->lidos, nome))
                throw Erro(base + quem + nomeQue + QStringLiteral(" se lê %1").arg(OndeSeLe(ctx.grupos[i])));
        // (a name read in another group: out of its place, whatever reader searches it there)
        if (const leiaute::Grupo* outro = leiaute::GrupoQueLe(nome))
            throw Erro(base + quem + nomeQue + QStringLiteral(" se lê %1").arg(OndeSeLe(outro)));
        if constexpr (std::is_same_v<A, ArvorePlana>)
            if (ctx.plano)
                ConferirNaPassagem(a, x, ListasDoNome(nome), ctx);
        ConferirAtributos(a, x, onde);
        if (a.PrimeiroFilho(x) == A::Nulo) {
            a.ConferirCampo(x);
            return;
        }
        a.ConferirEntreFilhos(x);
        for (No f = a.PrimeiroFilho(x); f != A::Nulo; f = a.Seguinte(f))
            self(self, f);
    };
    visitar(visitar, c);
}

// A field's value the readers take, in the form of its type.
template <class A>
void ConferirValor(const A& a, typename A::No c, typename A::No grupo, const leiaute::Tipo& tipo, double versao,
                   const QString& onde)
{
    QByteArray copia;
    const QByteArrayView valor = a.ValorCampo(c, copia);
    if (leiaute::ValorNaForma(tipo, valor, versao)) // (the message's form made only for a refusal)
        return;
    QString forma;
    leiaute::ValorDoTipo(tipo, valor, versao, &forma);
    throw Erro(QStringLiteral("Erro: O campo <%1> de <%2> no elemento <%3> assinado tem o valor \"%4\", que não é %5")
                   .arg(a.NomeEscrito(c), a.NomeEscrito(grupo), onde, Cortado(QString::fromUtf8(valor)), forma));
}

// Every child the group requires is there: those of the group itself, and those of each part of it
// (a run the layout writes whole or not at all) that holds something.
template <class A, class Visto>
void ConferirObrigatorios(const A& a, typename A::No n, const leiaute::Grupo& g, double versao, const QString& onde,
                          const Visto& visto)
{
    QVarLengthArray<bool, 8> presente(qsizetype(g.sequencias.size()), false);
    presente[0] = true;
    for (size_t i = 0; i < g.filhos.size(); ++i)
        if (visto(i))
            for (int s = g.filhos[i].sequencia; s > 0 && !presente[s]; s = g.sequencias[size_t(s)])
                presente[s] = true;
    for (size_t i = 0; i < g.filhos.size(); ++i) {
        const leiaute::Filho& f = g.filhos[i];
        if (f.obrigatorio && presente[f.sequencia] && !visto(i) && leiaute::DaVersao(f.versoes, versao))
            throw Erro(QStringLiteral("Erro: Falta o elemento <%1> em <%2> no elemento <%3> assinado%4")
                           .arg(QString::fromUtf8(f.nome), a.NomeEscrito(n), onde,
                                f.sequencia > 0 ? QStringLiteral(": o leiaute o pede junto com o que o grupo traz")
                                                : QString()));
    }
}

// An event's details by the line of its type (tpEvento, which comes before them in the event): an
// event carries only its own type's fields. Any other group as it is.
template <class A>
const leiaute::Grupo* GrupoDoFilho(const A& a, typename A::No n, const leiaute::Grupo* g)
{
    static const leiaute::Grupo* const detalhe = leiaute::GrupoDoLeiaute("infEvento", "detEvento");
    if (g != detalhe)
        return g;
    for (typename A::No c = a.PrimeiroFilho(n); c != A::Nulo; c = a.Seguinte(c))
        if (TemNome(a, c, "tpEvento")) {
            QByteArray copia;
            return leiaute::DetalheDoEvento(a.ValorCampo(c, copia));
        }
    return g;
}

// A name of the layout out of every place the layout gives it (an element the table does not know
// is kept only when its name is not one of the layout's): base, and where the layout has it.
inline void ConferirNomeDeOutroLugar(QByteArrayView nome, const QString& base)
{
    const QList<QByteArray> grupos = leiaute::GruposQueTem(nome);
    if (grupos.isEmpty())
        return;
    QList<QString> nomes;
    for (const QByteArray& g : grupos)
        nomes << QString::fromUtf8(g);
    throw Erro(base + QStringLiteral(": é um nome do leiaute, que o tem só dentro de %1").arg(ListaDeNomes(nomes)));
}

// A group on the layout's walk (ConferirLeiaute): the children found in it so far and where the
// walk stands in its line.
constexpr size_t kPalavrasDeFilhos = 2; // (a group has up to 128 children)
constexpr size_t kEscolhasPorGrupo = 8;
template <class A>
struct GrupoNoCaminho {
    using No = typename A::No;
    No n; // the group's element
    No c; // its next child to look at
    const leiaute::Grupo* g;
    size_t atual, seguinte;
    quint64 vistos[kPalavrasDeFilhos]; // which children were found (a bit each)
    // The element found of each exclusive set (bit k: escolhidos[k]), and its child's place (a
    // group that repeats: its place).
    No escolhidos[kEscolhasPorGrupo];
    size_t escolhidosFilho[kEscolhasPorGrupo];
    bool contexto; // a group a reader cuts out (in ctx.grupos while it is walked)
    bool parte;    // a party: its one CNPJ or CPF looked at once what is inside it was
    qint32 ultimo; // (the readers' index being written) one past its last descendant
    bool visto(size_t i) const { return (vistos[i / 64] >> (i % 64)) & 1; }
};

// The signed element and everything below it, by the layout of the document's version: each child
// one its group admits, with its exact name, in its place, once unless it repeats, one of each
// exclusive set, and each value a reader takes in the form of its field; in a note, an element the
// table does not know kept when nothing in it can be read for another. One walk down the tree in
// its order, each group's checks made once its children were looked at (as a walk of each group
// in turn would make them), the groups on the way held in a list of their own.
template <class A>
void ConferirLeiaute(const A& a, typename A::No raiz, const leiaute::Grupo& linhaRaiz, double versao,
                     const QString& onde, Contextos& ctx)
{
    using No = typename A::No;
    using Quadro = GrupoNoCaminho<A>;
    constexpr bool plana = std::is_same_v<A, ArvorePlana>;
    static const leiaute::Grupo* const kDetalhe = leiaute::GrupoDoLeiaute("infEvento", "detEvento");
    const leiaute::Grupo* const detalhe = kDetalhe;
    const int indiceDaVersao = leiaute::IndiceDaVersao(versao);
    // Which of the door's lists hold each name (ListasPorId), on a note's walk on the plain reading,
    // and the namespace every element of it is in.
    const unsigned char* listasPorId = nullptr;
    const int ns = ctx.ns, assinado = ctx.assinado;
    if constexpr (plana)
        if (ctx.plano)
            listasPorId = ctx.listas->data();
    // The readers' index, written on the way (see indice_leitura.h) as TIndiceLeitura::Montar
    // would write it: each element the walk found in the layout known by its place there
    // (TAlcanceDasBuscas::codigoDoLugar), the groups no search can land in passed over (nothing
    // below them indexed: up to pularAte).
    TIndiceLeitura* indice = nullptr;
    const qint32* codigoDoLugar = nullptr;
    qint32 semPassar = ~0; // (the code's "passed over" bit cleared when groups are not passed over)
    int pularAte = -1;
    if constexpr (plana) {
        indice = ctx.indice;
        if (indice) {
            codigoDoLugar = AlcanceDasBuscas().codigoDoLugar.data();
            if (!GruposSemBuscaPassados())
                semPassar = ~1;
        }
    }
    const auto recusar = [&] {
        indice = nullptr;
        ctx.indice = nullptr;
        ctx.recusado = true;
    };
    // (no deeper than the reading's bound, which a reading beyond it never gets here with)
    constexpr int kMaisFundo = 32;
    Quadro caminho[kMaisFundo];
    int fundo = 0;
    // A group's element, entered: what it holds besides its children and its attributes looked at,
    // and its line held while its children are walked.
    const auto entrar = [&](No n, const leiaute::Grupo& g, bool parte, qint32 ultimo) {
        a.ConferirEntreFilhos(n);
        bool comAtributos = true;
        if constexpr (plana)
            comAtributos = a.E(n).atributos != 0;
        if (comAtributos)
            ConferirAtributos(a, n, onde);
        if (fundo == kMaisFundo)
            throw Erro(MensagemProfundidade());
        Quadro& q = caminho[fundo++];
        q.n = n;
        q.c = a.PrimeiroFilho(n);
        q.g = &g;
        q.atual = q.seguinte = 0;
        for (size_t w = 0; w < kPalavrasDeFilhos; ++w)
            q.vistos[w] = 0;
        for (size_t k = 0; k < g.escolhas.size(); ++k)
            q.escolhidos[k] = A::Nulo;
        q.contexto = !g.lidos.empty();
        q.parte = parte;
        q.ultimo = ultimo;
        if (q.contexto)
            ctx.grupos.push_back(&g);
    };
    // Its children all looked at: every child the group requires is there, one of each set that
    // must have one.
    const auto sair = [&](const Quadro& q) {
        const leiaute::Grupo& g = *q.g;
        const No n = q.n;
        if (g.comObrigatorios) {
            // (by the group's masks: the exact check, which names what is missing, only when they
            // do not settle it)
            const std::vector<quint64>& obrigatorios = g.obrigatorios[indiceDaVersao];
            quint64 falta = 0, partes = 0;
            for (size_t w = 0; w < obrigatorios.size(); ++w) {
                falta |= obrigatorios[w] & ~q.vistos[w];
                partes |= g.emPartes[w] & q.vistos[w];
            }
            if (falta | partes)
                ConferirObrigatorios(a, n, g, versao, onde, [&q](size_t i) { return q.visto(i) != 0; });
        }
        for (size_t k = 0; k < g.escolhas.size(); ++k) {
            if (q.escolhidos[k] != A::Nulo || !g.escolhas[k].obrigatoria)
                continue;
            QList<QString> nomes;
            for (const leiaute::Filho& f : g.filhos)
                if ((f.escolhas & g.escolhas[k].bit) && leiaute::DaVersao(f.versoes, versao))
                    nomes << QString::fromUtf8(f.nome);
            throw Erro(QStringLiteral("Erro: O elemento <%1> no elemento <%2> assinado não traz nenhum de %3")
                           .arg(a.NomeEscrito(n), onde, ListaDeNomes(nomes).replace(QStringLiteral(" e <"),
                                                                                    QStringLiteral(" ou <"))));
        }
        if (q.contexto)
            ctx.grupos.pop_back();
    };
    qint32 ultimoRaiz = 0;
    if constexpr (plana)
        if (indice)
            ultimoRaiz = indice->Elementos()[raiz].ultimo;
    entrar(raiz, linhaRaiz, false, ultimoRaiz);
    // Each group's children in turn, what the walk holds of the group in locals while it looks at
    // them; a group among them is entered (its children looked at next), and the walk comes back
    // to its parent's next child once it is left.
    for (;;) {
        Quadro& q = caminho[fundo - 1];
        const leiaute::Grupo& g = *q.g;
        const No n = q.n;
        const leiaute::Filho* const filhos = g.filhos.data();
        const size_t nFilhos = g.filhos.size();
        const quint64* const chaves = g.chaves[indiceDaVersao].data();
        const bool ordenado = g.ordenado, desdeOAtual = g.desdeOAtual;
        size_t atual = q.atual, seguinte = q.seguinte;
        No c = q.c;
        bool desceu = false;
        while (c != A::Nulo) {
            const No proximo = a.Seguinte(c);
            const QByteArrayView nome = a.Nome(c);
            // Its place: the first of its name and version from the current one on, else an earlier
            // one (out of its place). In a group of any order whose names are each once, the one of
            // its name wherever it is: looked for from after the last one found, as the fields mostly
            // come in the layout's order (a look at the next few names finds it sooner than any
            // table would).
            // (by the group's keys for the version; the rest of a longer name compared only where
            // they agree. An element's name inside the signed element is followed by more than
            // eight bytes of the text, its end tag's at least.)
            quint64 chave;
            if constexpr (plana)
                chave = leiaute::ChaveDoNomeNoTexto(nome.data(), nome.size());
            else
                chave = leiaute::ChaveDoNome(nome);
            const bool longo = nome.size() >= 8;
            const auto lugar = [&](size_t de, size_t ate) {
                for (size_t k = de; k < ate; ++k)
                    if (chaves[k] == chave && (!longo || Igual(filhos[k].nome, nome)))
                        return k;
                return nFilhos;
            };
            const size_t de = desdeOAtual ? atual : seguinte;
            size_t i = lugar(de, nFilhos);
            if (i == nFilhos)
                i = lugar(0, de);
            if (i == nFilhos) {
                // Why not, looked for only then: its name in a layout of other versions (the last
                // such place), or in another letter case.
                const leiaute::Filho* deOutraVersao = nullptr;
                const leiaute::Filho* outraGrafia = nullptr;
                for (const leiaute::Filho& f : g.filhos) {
                    if (Igual(f.nome, nome))
                        deOutraVersao = &f;
                    else if (!outraGrafia && QByteArrayView(f.nome).compare(nome, Qt::CaseInsensitive) == 0)
                        outraGrafia = &f;
                }
                const QString base = QStringLiteral("Erro: O elemento <%1> não é aceito dentro de <%2> no elemento "
                                                    "<%3> assinado")
                                         .arg(a.NomeEscrito(c), a.NomeEscrito(n), onde);
                if (outraGrafia)
                    throw Erro(base
                               + QStringLiteral(": o leiaute o escreve <%1>").arg(QString::fromUtf8(outraGrafia->nome)));
                if (deOutraVersao)
                    throw Erro(base + QStringLiteral(": ele é do leiaute %1, e o documento é da versão %2")
                                          .arg(leiaute::NomeDasVersoes(deOutraVersao->versoes))
                                          .arg(versao, 0, 'f', 2));
                if (!ctx.nota) {
                    // (an event's group: what its type's line admits)
                    QList<QString> nomes;
                    for (const leiaute::Filho& f : g.filhos)
                        if (leiaute::DaVersao(f.versoes, versao) && !nomes.contains(QString::fromUtf8(f.nome)))
                            nomes << QString::fromUtf8(f.nome);
                    throw Erro(base + QStringLiteral(": o leiaute admite nele só %1").arg(ListaDeNomes(nomes)));
                }
                ConferirDesconhecido(a, c, ctx, base, onde);
                ConferirNomeDeOutroLugar(nome, base);
                if constexpr (plana) // (kept unread: indexed as any element the table does not know)
                    if (indice && c >= pularAte && !indice->MontarFaixa(c, proximo >= 0 ? proximo : q.ultimo))
                        recusar();
                c = proximo;
                continue;
            }
            const leiaute::Filho& filho = filhos[i];
            seguinte = i + 1;
            // Once each, unless it repeats (right after itself, in a group in order), in its place.
            // (in order, the children seen all come before or at the current place: one after it is
            // new)
            if (ordenado) {
                if (i <= atual) {
                    if (q.visto(i) && (!filho.varios || i != atual))
                        throw Erro(QStringLiteral("Erro: O elemento <%1> contém mais de um elemento <%2>")
                                       .arg(a.NomeEscrito(n), a.NomeEscrito(c)));
                    if (i < atual)
                        throw Erro(QStringLiteral("Erro: O elemento <%1> está fora do seu lugar dentro de <%2>, no "
                                                  "elemento <%3> assinado")
                                       .arg(a.NomeEscrito(c), a.NomeEscrito(n), onde));
                }
                atual = i;
            } else if (q.visto(i) && !filho.varios) {
                throw Erro(QStringLiteral("Erro: O elemento <%1> contém mais de um elemento <%2>")
                               .arg(a.NomeEscrito(n), a.NomeEscrito(c)));
            }
            q.vistos[i / 64] |= quint64(1) << (i % 64);
            if (filho.escolhas) [[unlikely]] {
                for (size_t k = 0; k < g.escolhas.size(); ++k) {
                    if (!(filho.escolhas & g.escolhas[k].bit))
                        continue;
                    if (q.escolhidos[k] != A::Nulo && q.escolhidosFilho[k] != i)
                        throw Erro(QStringLiteral("Erro: O elemento <%1> traz <%2> e <%3>, e o leiaute admite só um "
                                                  "deles, no elemento <%4> assinado")
                                       .arg(a.NomeEscrito(n), a.NomeEscrito(q.escolhidos[k]), a.NomeEscrito(c), onde));
                    q.escolhidos[k] = c;
                    q.escolhidosFilho[k] = i;
                }
            }
            unsigned listas = 0;
            qint32 ultimo = 0;
            if constexpr (plana) {
                const TDocumentoPlano::Elemento& ec = a.E(c);
                if (listasPorId) {
                    // (every child of the table has a number)
                    listas = listasPorId[filho.id];
                    if (ec.ns != ns || (n != assinado && (listas & (kEmGruposNFe | kEmGruposRepetidos))))
                        throw ForaDaFormaPlana{};
                }
                ec.id = filho.id; // (what the walk found it to be, for the readers after it)
                if (indice && c >= pularAte) {
                    ultimo = proximo >= 0 ? proximo : q.ultimo;
                    const qint32 codigo = codigoDoLugar[filho.lugar] & semPassar;
                    if (codigo & 1) {
                        indice->Marcar(c, filho.id, codigo >> 2, ultimo, true);
                        pularAte = ultimo;
                    } else if (!(codigo & 2)) {
                        indice->Marcar(c, filho.id, codigo >> 2, ultimo, false);
                    } else {
                        // (the element's namespace is its parent's, as the check above holds it;
                        // its start tag "<name>" in the canonical text unless it has attributes)
                        const qint32 tamanho = ec.iniFechamento - ec.fimAbertura;
                        const bool simples = ec.atributos == 0 || ec.fimAbertura - ec.ini == ec.tamNome + 2;
                        const bool literal =
                            ec.primeiroFilho < 0
                            && (ec.textoSimples || TextoLiteral(a.d.Bytes().data() + ec.fimAbertura, tamanho));
                        if (!indice->Anotar(c, filho.id, codigo >> 2, ultimo, simples, ec.fimAbertura, tamanho, literal))
                            recusar();
                    }
                }
            } else {
                a.Numerar(c, filho.id);
            }
            const leiaute::Grupo* sub = filho.grupo;
            if (sub == detalhe) [[unlikely]]
                sub = GrupoDoFilho(a, n, sub);
            if (sub) {
                q.atual = atual;
                q.seguinte = seguinte;
                q.c = proximo;
                entrar(c, *sub, (listas & kEmPartes) != 0, ultimo); // (q is not to be used after it)
                desceu = true;
                break;
            }
            a.ConferirCampo(c);
            bool comAtributos = true;
            if constexpr (plana)
                comAtributos = a.E(c).atributos != 0;
            if (comAtributos)
                ConferirAtributos(a, c, onde);
            if (filho.tipo.forma != leiaute::Tipo::Nenhuma)
                ConferirValor(a, c, n, filho.tipo, versao, onde);
            if (listas & kEmPartes)
                ConferirParte(a, c);
            c = proximo;
        }
        if (desceu)
            continue;
        sair(q);
        if (--fundo == 0)
            return;
        if (q.parte)
            ConferirParte(a, q.n);
    }
}

// The signed element by its layout; its version (infNFe's versao; an event's times are written
// with their offset, as a note's from 3.10 on).
template <class A>
double ConferirLeiauteAssinado(const A& a, typename A::No inf)
{
    const QString onde = a.NomeEscrito(inf);
    const QByteArrayView nome = a.Nome(inf);
    for (const char* obrigatorio : {"Id", "versao"}) {
        if (QByteArrayView(obrigatorio) == "versao" && nome != "infNFe")
            continue;
        if (!a.TemAtributo(inf, obrigatorio))
            throw Erro(QStringLiteral("Erro: O elemento <%1> assinado não traz o atributo %2").arg(onde, Arg(obrigatorio)));
    }
    const bool nota = nome == "infNFe";
    const double versao = nota ? NumeroDaVersao(a.Atributo(inf, "versao")) : 4.00;
    // The key its Id carries, with its check digit.
    const QByteArray id = a.Atributo(inf, "Id");
    const QByteArrayView chave = QByteArrayView(id).sliced(std::min<qsizetype>(id.size(), nota ? 3 : 8)).first(
        std::min<qsizetype>(44, std::max<qsizetype>(0, id.size() - (nota ? 3 : 8))));
    if (chave.size() == 44 && !leiaute::ChaveValida(chave))
        throw Erro(QStringLiteral("Erro: O atributo Id do elemento <%1> assinado traz a chave de acesso %2, cujo dígito "
                                  "verificador não confere")
                       .arg(onde, QString::fromLatin1(chave)));
    // (the table's lines of the two, found once)
    static const leiaute::Grupo* const deNota = leiaute::GrupoDoLeiaute("", "infNFe");
    static const leiaute::Grupo* const deEvento = leiaute::GrupoDoLeiaute("", "infEvento");
    const leiaute::Grupo* g = nota ? deNota : nome == "infEvento" ? deEvento : leiaute::GrupoDoLeiaute("", nome);
    Contextos ctx;
    ctx.nota = nota;
    if constexpr (std::is_same_v<A, ArvorePlana>) {
        ctx.plano = nota;
        ctx.assinado = inf;
        ctx.ns = a.E(inf).ns;
        ctx.listas = &ListasPorId();
        // A note's readers' index, written on the way (the elements around the signed element before
        // and after it).
        if (nota) {
            ctx.indice = &a.d.IndiceParaEscrever();
            if (!ctx.indice->Comecar(a.d, inf)) {
                ctx.indice = nullptr;
                ctx.recusado = true;
            }
        }
    }
    ConferirLeiaute(a, inf, *g, versao, onde, ctx);
    if constexpr (std::is_same_v<A, ArvorePlana>) {
        if (ctx.indice && !ctx.indice->Concluir(ctx.indice->Elementos()[inf].ultimo))
            ctx.recusado = true;
        if (ctx.indice || ctx.recusado)
            a.d.DefinirIndice(!ctx.recusado);
    }
    return versao;
}

template <class A>
void ConferirInfNFe(const A& a, typename A::No inf)
{
    using No = typename A::No;
    constexpr bool plana = std::is_same_v<A, ArvorePlana>;
    // (the plain reading's walk of the layout checks the namespace of each element on its way)
    if constexpr (plana) {
        if (a.Ns(inf) != QByteArrayView(kNsNFe))
            throw ForaDaFormaPlana{};
    } else {
        a.ConferirInterior(inf, QStringLiteral("infNFe"));
    }
    a.ConferirEntreFilhos(inf);
    // Which of kGruposNFe were found (a bit each).
    quint32 vistos = 0;
    static_assert(std::size(kGruposNFe) <= 32);
    const auto bitDe = [](QByteArrayView nome) {
        for (size_t i = 0; i < std::size(kGruposNFe); ++i)
            if (Igual(kGruposNFe[i], nome))
                return quint32(1) << i;
        return quint32(0);
    };
    // The items, numbered 1, 2, 3 ... in their order (the readers number them by their place), at
    // most 990.
    int itens = 0;
    for (No c = a.PrimeiroFilho(inf); c != A::Nulo; c = a.Seguinte(c)) {
        if (TemNome(a, c, "det")) {
            if (++itens > 990)
                throw Erro(QStringLiteral("Erro: O elemento <infNFe> assinado traz mais de 990 itens, o máximo do "
                                          "leiaute"));
            // (through the visitor: the value as written, without a copy)
            QByteArray numero;
            char esperado[8];
            const qsizetype n = std::to_chars(esperado, esperado + sizeof esperado, itens).ptr - esperado;
            bool igual = false;
            if constexpr (plana) {
                // The tag as every note writes it, <det nItem="1">, looked at in its bytes (the
                // item's content and end tag follow them); any other way through the visitor.
                const char* tag = a.d.Bytes().data() + a.E(c).nome + a.E(c).tamNome;
                igual = std::memcmp(tag, " nItem=\"", 8) == 0 && std::memcmp(tag + 8, esperado, size_t(n)) == 0
                        && tag[8 + n] == '"';
            }
            if (!igual)
                a.Atributos(c, [&](QByteArrayView nome, bool, QByteArrayView v) {
                    if (!Igual(nome, QByteArrayView("nItem", 5)))
                        return;
                    igual = v == QByteArrayView(esperado, n);
                    if (!igual)
                        numero = v.toByteArray();
                });
            if (!igual)
                throw Erro(QStringLiteral("Erro: O %1º item do elemento <infNFe> assinado traz nItem=\"%2\": os itens "
                                          "se numeram 1, 2, 3 ... na sua ordem")
                               .arg(itens)
                               .arg(Cortado(QString::fromUtf8(numero))));
            continue; // (an item is none of the groups below)
        }
        if (ListasDoNome(a.Nome(c)) & kEmGruposNFe) {
            const quint32 bit = bitDe(a.Nome(c));
            if (vistos & bit)
                throw Erro(QStringLiteral("Erro: O elemento <infNFe> assinado contém mais de um grupo <%1>")
                               .arg(QString::fromUtf8(a.Nome(c))));
            vistos |= bit;
        }
    }
    for (const char* obrigatorio : {"ide", "emit"})
        if (!(vistos & bitDe(obrigatorio)))
            throw Erro(QStringLiteral("Erro: Falta o grupo <%1> no elemento <infNFe> assinado").arg(Arg(obrigatorio)));
    // Below its children no group of theirs; each party's one document, once what is inside the
    // party was looked at (one walk; the plain reading's walk of the layout does it on its way).
    const auto visitar = [&](const auto& self, No n) -> void {
        for (No c = a.PrimeiroFilho(n); c != A::Nulo; c = a.Seguinte(c)) {
            const unsigned listas = ListasDoNome(a.Nome(c));
            if (n != inf && (listas & (kEmGruposNFe | kEmGruposRepetidos)))
                throw Erro(QStringLiteral("Erro: O grupo <%1> aparece dentro de <%2>, fora do seu lugar no elemento "
                                          "<infNFe> assinado")
                               .arg(a.NomeEscrito(c), a.NomeEscrito(n)));
            self(self, c);
            if (listas & kEmPartes)
                ConferirParte(a, c);
        }
    };
    if constexpr (!plana)
        visitar(visitar, inf);
    ConferirLeiauteAssinado(a, inf);
}

// An event's signed element: every element in the document's namespace, then its fields by their
// line of the layout (in its order: the author's CNPJ or CPF comes before the details, which may
// name other parties, so the readers' first CNPJ is the author's).
template <class A>
void ConferirInfEvento(const A& a, typename A::No inf)
{
    a.ConferirInterior(inf, QStringLiteral("infEvento"));
    ConferirLeiauteAssinado(a, inf);
}

// The version attribute of a wrapper, kept when it is a version number.
template <class A>
QByteArray Versao(const A& a, typename A::No n)
{
    const QByteArray r = a.Atributo(n, "versao");
    static const QRegularExpression numero(QStringLiteral("^[0-9]{1,2}\\.[0-9]{2}$"));
    return SoPadraoSimples(true, r) || numero.match(QString::fromLatin1(r)).hasMatch() ? r : QByteArray();
}

// A wrapper's start tag, written after what out holds.
void AnexarAbertura(QByteArray& out, QByteArrayView nome, const QByteArray& versao)
{
    out.append('<').append(nome).append(" xmlns=\"").append(kNsNFe).append('"');
    if (!versao.isEmpty())
        out.append(" versao=\"").append(versao).append('"');
    out.append('>');
}

// The direct child named so (the layout check made it the only one); null when none.
template <class A>
typename A::No Filho(const A& a, typename A::No pai, const char* nome)
{
    for (auto c = pai != A::Nulo ? a.PrimeiroFilho(pai) : A::Nulo; c != A::Nulo; c = a.Seguinte(c))
        if (TemNome(a, c, nome))
            return c;
    return A::Nulo;
}

template <class A>
QString TextoDe(const A& a, typename A::No n)
{
    return n != A::Nulo ? a.TextoDe(n) : QString();
}

// A time as an ISO text gives it. The form every note writes, AAAA-MM-DDThh:mm:ss and a zone of
// Brazil's (-01:00 to -05:00), read here; any other through Qt's reading, which gives the same
// time for this one.
QDateTime DataHoraIso(const QString& t)
{
    const auto d = [&t](qsizetype i) { return t[i].unicode() - u'0'; };
    const auto digitos = [&](std::initializer_list<qsizetype> is) {
        for (const qsizetype i : is)
            if (t[i] < u'0' || t[i] > u'9')
                return false;
        return true;
    };
    if (t.size() == 25 && t[4] == u'-' && t[7] == u'-' && t[10] == u'T' && t[13] == u':' && t[16] == u':'
        && t[19] == u'-' && t[20] == u'0' && t[21] >= u'1' && t[21] <= u'5' && t[22] == u':' && t[23] == u'0'
        && t[24] == u'0' && digitos({0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})) {
        const QDate data(d(0) * 1000 + d(1) * 100 + d(2) * 10 + d(3), d(5) * 10 + d(6), d(8) * 10 + d(9));
        const QTime hora(d(11) * 10 + d(12), d(14) * 10 + d(15), d(17) * 10 + d(18));
        if (data.isValid() && hora.isValid())
            return QDateTime(data, hora, Qt::OffsetFromUTC, -d(21) * 3600);
    }
    return QDateTime::fromString(t, Qt::ISODate);
}

template <class A>
QDateTime DataHora(const A& a, typename A::No n)
{
    return n != A::Nulo ? DataHoraIso(a.TextoDe(n)) : QDateTime();
}

QString Data(const QDateTime& d) { return d.toString(QStringLiteral("dd/MM/yyyy HH:mm")); }

// A certificate name's common name; its organisation, then its whole text, when it has none.
QString NomeComum(const X509_NAME* nome)
{
    for (const int nid : {NID_commonName, NID_organizationName}) {
        const int i = X509_NAME_get_index_by_NID(nome, nid, -1);
        if (i < 0)
            continue;
        unsigned char* utf8 = nullptr;
        const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nome, i)));
        if (n < 0)
            continue;
        const QString r = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n).trimmed();
        OPENSSL_free(utf8);
        if (!r.isEmpty())
            return r;
    }
    char texto[512];
    return QString::fromUtf8(X509_NAME_oneline(nome, texto, sizeof texto));
}

QDateTime DataCertificado(const ASN1_TIME* t, const QDateTime& referencia)
{
    struct tm tm {};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return QDateTime();
    const QDateTime utc(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                        Qt::UTC);
    return utc.toOffsetFromUtc(referencia.offsetFromUtc());
}

constexpr qint64 kMaximoListaAC = 4 * 1024 * 1024;
constexpr int kMaximoArquivosAC = 1000;

QString MensagemListaAC(const QString& arquivo, const QString& motivo)
{
    return QStringLiteral("Erro: \"%1\", na lista das autoridades confiáveis para as assinaturas, %2")
        .arg(arquivo, motivo);
}

// A regular file of the list, read whole and bounded: opened without waiting (a FIFO or a device
// is refused, never read), its kind checked on what was opened. False with the message otherwise.
bool LerArquivoAC(const QString& arquivo, QByteArray& dados, QString& erro)
{
    switch (zel::sys::readRegularFile(arquivo, kMaximoListaAC, dados)) {
    case zel::sys::LeituraArquivo::Lido:
        return true;
    case zel::sys::LeituraArquivo::NaoAbriu:
        erro = MensagemListaAC(arquivo, QStringLiteral("não pôde ser aberto"));
        return false;
    case zel::sys::LeituraArquivo::NaoEhComum:
        erro = MensagemListaAC(arquivo, QStringLiteral("não é um arquivo comum nem uma pasta de arquivos"));
        return false;
    case zel::sys::LeituraArquivo::Grande:
        break;
    }
    erro = MensagemListaAC(arquivo, QStringLiteral("tem mais de %1 MB").arg(kMaximoListaAC / (1024 * 1024)));
    return false;
}

// The CA certificates of a file's bytes (PEM, one or many, or a single DER) into the store; how many.
int CarregarCertificados(X509_STORE* store, const QByteArray& dados)
{
    int n = 0;
    BIO* bio = BIO_new_mem_buf(dados.constData(), int(dados.size()));
    while (X509* c = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        n += X509_STORE_add_cert(store, c) == 1;
        X509_free(c);
    }
    BIO_free(bio);
    if (n == 0) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(dados.constData());
        if (X509* c = d2i_X509(nullptr, &p, long(dados.size()))) {
            n += X509_STORE_add_cert(store, c) == 1;
            X509_free(c);
        }
    }
    ERR_clear_error();
    return n;
}

// The list into the store: a file, or a folder's regular files (anything else in it is passed
// over). How many certificates; an empty erro unless something named could not be read.
int CarregarListaAC(X509_STORE* store, const QString& lista, QString& erro)
{
    QStringList arquivos;
    const QFileInfo info(lista);
    if (info.isDir()) {
        for (const QFileInfo& a : QDir(lista).entryInfoList(QDir::Files, QDir::Name))
            if (a.isFile())
                arquivos << a.filePath();
        if (arquivos.size() > kMaximoArquivosAC) {
            erro = MensagemListaAC(lista, QStringLiteral("tem mais de %1 arquivos").arg(kMaximoArquivosAC));
            return 0;
        }
    } else {
        arquivos << lista;
    }
    int n = 0;
    for (const QString& a : arquivos) {
        QByteArray dados;
        if (!LerArquivoAC(a, dados, erro))
            return 0;
        n += CarregarCertificados(store, dados);
    }
    return n;
}

// Empty when the certificate chains, at the issue time, to an authority of the list (any
// certificate of the list is trusted as it stands, an intermediate one included); else what failed.
QString ConferirCadeia(X509* cert, const QString& lista, const QDateTime& emissao, const QString& titular)
{
    X509_STORE* store = X509_STORE_new();
    QString r;
    const int lidos = CarregarListaAC(store, lista, r);
    if (!r.isEmpty()) {
    } else if (lidos == 0) {
        r = QStringLiteral("Erro: Nenhum certificado de autoridade certificadora foi lido de \"%1\", a lista das "
                           "autoridades confiáveis para as assinaturas")
                .arg(lista);
    } else {
        X509_STORE_CTX* ctx = X509_STORE_CTX_new();
        X509_STORE_CTX_init(ctx, store, cert, nullptr);
        X509_VERIFY_PARAM* p = X509_STORE_CTX_get0_param(ctx);
        X509_VERIFY_PARAM_set_time(p, time_t(emissao.toSecsSinceEpoch()));
        X509_VERIFY_PARAM_set_flags(p, X509_V_FLAG_PARTIAL_CHAIN);
        if (X509_verify_cert(ctx) != 1) {
            const int e = X509_STORE_CTX_get_error(ctx);
            QString motivo;
            switch (e) {
            case X509_V_ERR_CERT_HAS_EXPIRED:
            case X509_V_ERR_CERT_NOT_YET_VALID:
                motivo = QStringLiteral("um certificado da cadeia não era válido na emissão do documento");
                break;
            case X509_V_ERR_CERT_SIGNATURE_FAILURE:
                motivo = QStringLiteral("a assinatura de um certificado da cadeia não confere");
                break;
            default:
                motivo = QStringLiteral("ele não foi emitido por nenhuma das autoridades da lista");
            }
            r = QStringLiteral("Erro: O certificado da assinatura (%1) não é de uma autoridade certificadora "
                               "confiável: %2. Lista: \"%3\"")
                    .arg(titular, motivo, lista);
        }
        X509_STORE_CTX_free(ctx);
    }
    X509_STORE_free(store);
    ERR_clear_error();
    return r;
}

} // namespace

namespace {

// The signer's certificate decoded from its bytes, with the names a check reports (its holder as
// "CNPJ ...", the holder's and the issuer's common names): a reference of the caller's, null when
// the bytes are not a certificate. Decoding it, its key above all, and writing its names cost more
// than reading the note it signs, and the notes read come from a few signers: the last ones
// decoded are kept, by their bytes.
struct CertificadoLido {
    X509* x509 = nullptr;
    QString assinante, titular, emissor;
    // Its validity in seconds since the epoch, read once: comparing the ASN.1 times anew for every
    // document costs more than the rest of the check. False when a time does not read (then each
    // check compares them as before).
    bool validade = false;
    qint64 desde = 0, ate = 0;
    explicit CertificadoLido(X509* x)
        : x509(x), assinante(TitularCertificado(x)), titular(NomeComum(X509_get_subject_name(x))),
          emissor(NomeComum(X509_get_issuer_name(x)))
    {
        // Only times X509_cmp_time reads as well (it answers 0 for none): it refuses some forms
        // ASN1_TIME_to_tm reads (fractions of a second, an offset), and those keep its verdict.
        time_t zero = 0;
        validade = Segundos(X509_get0_notBefore(x), desde) && Segundos(X509_get0_notAfter(x), ate)
                   && X509_cmp_time(X509_get0_notBefore(x), &zero) != 0 && X509_cmp_time(X509_get0_notAfter(x), &zero) != 0;
    }
    // Valid at t: from its start (included) to its end (excluded), as X509_cmp_time compares.
    bool ValidoEm(qint64 t) const
    {
        if (validade)
            return desde <= t && t < ate;
        time_t tt = time_t(t);
        return X509_cmp_time(X509_get0_notBefore(x509), &tt) < 0 && X509_cmp_time(X509_get0_notAfter(x509), &tt) > 0;
    }
    static bool Segundos(const ASN1_TIME* t, qint64& s)
    {
        struct tm tm {};
        if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
            return false;
        s = QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec), Qt::UTC)
                .toSecsSinceEpoch();
        return true;
    }
    ~CertificadoLido() { X509_free(x509); }
    CertificadoLido(const CertificadoLido&) = delete;
    CertificadoLido& operator=(const CertificadoLido&) = delete;
};

// The certificate of a signature, as the signature writes it (base64, in Latin-1).
std::shared_ptr<const CertificadoLido> Decodificado(const QByteArray& base64)
{
    constexpr size_t kMaximo = 16;
    // The last used first, by the text as written: a known one is not decoded again.
    thread_local std::vector<std::pair<QByteArray, std::shared_ptr<const CertificadoLido>>> itens;
    for (auto it = itens.begin(); it != itens.end(); ++it)
        if (it->first == base64) {
            std::rotate(itens.begin(), it, it + 1);
            return itens.front().second;
        }
    const QByteArray der = QByteArray::fromBase64(base64);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    X509* x509 = d2i_X509(nullptr, &p, long(der.size()));
    ERR_clear_error();
    if (!x509)
        return nullptr;
    auto lido = std::make_shared<const CertificadoLido>(x509);
    ERR_clear_error();
    if (itens.size() == kMaximo)
        itens.pop_back();
    itens.emplace(itens.begin(), base64, lido);
    return lido;
}

} // namespace

namespace {

// The plain readings of this thread, kept from one document to the next: a note's element list is
// a hundred kilobytes or more, and taking it from the system and giving it back for every document
// costs page faults. A reading taken is read anew (TDocumentoPlano::Ler starts from nothing).
std::vector<std::unique_ptr<TDocumentoPlano>>& PlanosGuardados()
{
    thread_local std::vector<std::unique_ptr<TDocumentoPlano>> guardados;
    return guardados;
}

std::unique_ptr<TDocumentoPlano> PlanoEmprestado()
{
    auto& guardados = PlanosGuardados();
    if (guardados.empty())
        return std::make_unique<TDocumentoPlano>();
    std::unique_ptr<TDocumentoPlano> p = std::move(guardados.back());
    guardados.pop_back();
    return p;
}

void DevolverPlano(std::unique_ptr<TDocumentoPlano> p)
{
    constexpr size_t kMaximo = 2;
    if (p && PlanosGuardados().size() < kMaximo)
        PlanosGuardados().push_back(std::move(p));
}

} // namespace

struct TDocumentoFiscal::Dados {
    QString raiz, elementoAssinado;
    bool nfe = false, assinado = false, protocolo = false, respostaAssinada = false;
    // What the checks bind to, taken from the checked tree: the signed element's Id, the
    // signature's digest, the issuer's one CNPJ or CPF, the one issue time; the protocol's key,
    // digest and receipt time.
    QString id, resumo, emitente, protocoloChave, protocoloResumo;
    QDateTime emissao, recebimento;
    // The signature's certificate as written (base64, in Latin-1), and decoded once (by the first
    // check).
    QByteArray certificado;
    mutable std::shared_ptr<const CertificadoLido> certificadoLido;
    QByteArray texto;
    // Where texto holds the signed document alone (NFe or evento, without the answer around it):
    // under the declaration, what the signature is verified on (AssinadoTexto), made only when the
    // verification reads the text again.
    qsizetype assinadoIni = 0, assinadoFim = 0;
    QByteArray AssinadoTexto() const
    {
        QByteArray t;
        t.reserve(kDeclaracao.size() + assinadoFim - assinadoIni);
        t += kDeclaracao;
        t += QByteArrayView(texto).sliced(assinadoIni, assinadoFim - assinadoIni);
        return t;
    }
    // The plain reading the checks ran on (null when libxml2 read the document), the bytes it
    // reads, the signed element and its Signature in it, and where their canonical texts lie in
    // texto: the signature is verified on these, without reading the text again.
    QByteArray original;
    std::unique_ptr<TDocumentoPlano> plano;
    int planoAssinado = -1, planoAssinatura = -1;
    qsizetype infIni = 0, infTam = 0, assinaturaIni = 0, assinaturaTam = 0;
    ~Dados() { DevolverPlano(std::move(plano)); }

    // Checks the document on a reading of it and takes from it what the checks bind to and the
    // document made of its checked parts.
    template <class A>
    struct Leitura;
    template <class A>
    void Ler(const A& a, typename A::No raiz)
    {
        Leitura<A>{a, *this}.Ler(raiz);
    }
};

template <class A>
struct TDocumentoFiscal::Dados::Leitura {
    using No = typename A::No;
    const A& a;
    Dados& d;
    No assinado = A::Nulo, supl = A::Nulo, assinatura = A::Nulo, protocolo = A::Nulo;
    QByteArray versaoRaiz, versaoInterna; // nfeProc's / procEventoNFe's, and evento's

    // NFe or evento: the signed element, its supplement (NFe) and signature.
    void LerAssinado(No no)
    {
        if (TemNome(a, no, "NFe")) {
            const auto f = ConferirFilhos(a, no, {{"infNFe", kNsNFe, 1, 1}, {"infNFeSupl", kNsNFe, 0, 1},
                                                  {"Signature", kNsDSig, 0, 1}});
            assinado = f[0];
            supl = f[1];
            assinatura = f[2];
            ConferirInfNFe(a, assinado);
            if (supl != A::Nulo) {
                const auto s = ConferirFilhos(a, supl, {{"qrCode", kNsNFe, 1, 1}, {"urlChave", kNsNFe, 0, 1}});
                for (No c : s)
                    if (c != A::Nulo)
                        a.ConferirCampo(c, true);
            }
        } else {
            const auto f = ConferirFilhos(a, no, {{"infEvento", kNsNFe, 1, 1}, {"Signature", kNsDSig, 0, 1}});
            assinado = f[0];
            assinatura = f[1];
            ConferirInfEvento(a, assinado);
            versaoInterna = Versao(a, no);
        }
        if (assinatura != A::Nulo) {
            const PartesAssinatura<A> partes = ConferirAssinatura(a, assinatura);
            d.certificado = a.TextoLatin1(partes.certificado);
            d.resumo = a.TextoDe(partes.resumo);
        }
    }

    void Ler(No raiz)
    {
        d.raiz = a.NomeEscrito(raiz);
        static constexpr QByteArrayView kRaizes[] = {"NFe", "nfeProc", "evento", "procEventoNFe"};
        if (!Entre(a, raiz, kRaizes))
            throw Erro(QStringLiteral("Erro: O documento não é uma NF-e nem um evento de NF-e: o elemento raiz é <%1>")
                           .arg(d.raiz));
        ConferirNamespace(a, raiz, kNsNFe, [] { return QStringLiteral("(a raiz do documento)"); });
        if (TemNome(a, raiz, "nfeProc")) {
            const auto f = ConferirFilhos(a, raiz, {{"NFe", kNsNFe, 1, 1}, {"protNFe", kNsNFe, 1, 1}});
            LerAssinado(f[0]);
            protocolo = f[1];
            const auto p = ConferirFilhos(a, protocolo, {{"infProt", kNsNFe, 1, 1}, {"Signature", kNsDSig, 0, 1}});
            static const leiaute::Grupo* const linhaProtocolo = leiaute::GrupoDoLeiaute("protNFe", "infProt");
            ConferirCamposDaResposta(a, p[0], *linhaProtocolo);
            // When the authority received the note: the certificate is checked at that time too.
            if (TextoDe(a, Filho(a, p[0], "dhRecbto")).isEmpty())
                throw Erro(QStringLiteral("Erro: O protocolo de autorização (protNFe) não informa quando a SEFAZ "
                                          "recebeu a nota (dhRecbto)"));
            ConferirRespostaPeloLeiaute(a, p[0], protocolo, *linhaProtocolo);
            if (p[1] != A::Nulo)
                ConferirAssinatura(a, p[1]);
            d.respostaAssinada = p[1] != A::Nulo;
        } else if (TemNome(a, raiz, "procEventoNFe")) {
            const auto f = ConferirFilhos(a, raiz, {{"evento", kNsNFe, 1, 1}, {"retEvento", kNsNFe, 1, 1}});
            LerAssinado(f[0]);
            protocolo = f[1];
            const auto r = ConferirFilhos(a, protocolo, {{"infEvento", kNsNFe, 1, 1}, {"Signature", kNsDSig, 0, 1}});
            static const leiaute::Grupo* const linhaResposta = leiaute::GrupoDoLeiaute("retEvento", "infEvento");
            ConferirCamposDaResposta(a, r[0], *linhaResposta);
            ConferirRespostaPeloLeiaute(a, r[0], protocolo, *linhaResposta);
            if (r[1] != A::Nulo)
                ConferirAssinatura(a, r[1]);
            d.respostaAssinada = r[1] != A::Nulo;
        } else {
            LerAssinado(raiz);
        }
        ConferirAtributosFora(a, raiz, assinado);
        if (protocolo != A::Nulo)
            versaoRaiz = Versao(a, raiz);
        d.elementoAssinado = a.NomeEscrito(assinado);
        d.nfe = TemNome(a, assinado, "infNFe");
        d.assinado = assinatura != A::Nulo;
        d.protocolo = protocolo != A::Nulo;
        LerVinculos();
        Montar();
    }

    void LerVinculos()
    {
        d.id = QString::fromUtf8(a.Atributo(assinado, "Id"));
        // infNFe: emit's CNPJ or CPF, ide's dhEmi (layouts 3.10 on) or dEmi (a date: taken at noon
        // in Brasília); infEvento: its own CNPJ or CPF and dhEvento.
        const No parte = d.nfe ? Filho(a, assinado, "emit") : assinado;
        const No documento = Filho(a, parte, "CNPJ");
        d.emitente = TextoDe(a, documento != A::Nulo ? documento : Filho(a, parte, "CPF"));
        if (d.nfe) {
            const No ide = Filho(a, assinado, "ide");
            if (const No dh = Filho(a, ide, "dhEmi"); dh != A::Nulo) {
                d.emissao = DataHora(a, dh);
            } else if (const No dia = Filho(a, ide, "dEmi"); dia != A::Nulo) {
                const QDate data = QDate::fromString(a.TextoDe(dia), Qt::ISODate);
                if (data.isValid())
                    d.emissao = QDateTime(data, QTime(12, 0), Qt::OffsetFromUTC, -3 * 3600);
            }
        } else {
            d.emissao = DataHora(a, Filho(a, assinado, "dhEvento"));
            // An event is of the note its Id names: its chNFe, and its answer's, name that one.
            const QString chave = d.id.mid(8, 44);
            const QString doEvento = TextoDe(a, Filho(a, assinado, "chNFe"));
            if (doEvento != chave)
                throw Erro(QStringLiteral("Erro: O evento traz em <chNFe> a chave de acesso %1, e em seu Id a chave %2")
                               .arg(Cortado(doEvento), chave));
            if (protocolo != A::Nulo) {
                const No resposta = Filho(a, Filho(a, protocolo, "infEvento"), "chNFe");
                if (resposta != A::Nulo && TextoDe(a, resposta) != chave)
                    throw Erro(QStringLiteral("Erro: A resposta da SEFAZ ao evento (retEvento) traz em <chNFe> a chave "
                                              "de acesso %1, e o evento é da chave %2")
                                   .arg(Cortado(TextoDe(a, resposta)), chave));
            }
        }
        if (protocolo != A::Nulo && TemNome(a, protocolo, "protNFe")) {
            const No inf = Filho(a, protocolo, "infProt");
            d.protocoloChave = TextoDe(a, Filho(a, inf, "chNFe"));
            d.protocoloResumo = TextoDe(a, Filho(a, inf, "digVal"));
            d.recebimento = DataHora(a, Filho(a, inf, "dhRecbto"));
        }
    }

    // Each part's canonical text written straight into the document's (a note's is tens of
    // kilobytes: made apart, it would be copied again).
    void Montar()
    {
        // (the root is one of the four names Ler admits)
        const QByteArrayView nomeRaiz = d.raiz == u"nfeProc" ? QByteArrayView("nfeProc") : QByteArrayView("procEventoNFe");
        QByteArray interno;
        interno.reserve(kDeclaracao.size() + 128 + a.TamanhoDoTexto() + 8192);
        interno += kDeclaracao;
        if (protocolo != A::Nulo)
            AnexarAbertura(interno, nomeRaiz, versaoRaiz);
        d.assinadoIni = interno.size();
        AnexarAbertura(interno, d.nfe ? QByteArrayView("NFe") : QByteArrayView("evento"),
                       d.nfe ? QByteArray() : versaoInterna);
        d.infIni = interno.size();
        a.AnexarCanonico(assinado, interno);
        d.infTam = interno.size() - d.infIni;
        a.AnexarCanonico(supl, interno);
        d.assinaturaIni = interno.size();
        a.AnexarCanonico(assinatura, interno);
        d.assinaturaTam = interno.size() - d.assinaturaIni;
        interno += d.nfe ? "</NFe>" : "</evento>";
        d.assinadoFim = interno.size();
        if constexpr (std::is_same_v<A, ArvorePlana>) {
            d.planoAssinado = assinado;
            d.planoAssinatura = assinatura;
        }
        if (protocolo != A::Nulo) {
            a.AnexarCanonico(protocolo, interno);
            interno.append("</").append(nomeRaiz).append('>');
        }
        d.texto = std::move(interno);
    }
};

TDocumentoFiscal::TDocumentoFiscal(const QByteArray& xml) : d(std::make_unique<Dados>())
{
    // Its bounds before any reading: a parser's cost on some texts grows faster than the text. Its
    // size at once; its attributes and depth counted by the plain reading, which is linear and gives
    // up on a tag of many attributes, or else by the one pass before libxml2 parses it.
    const LimitesXml limites;
    if (xml.size() > limites.bytes)
        throw Erro(MensagemTamanho(xml.size(), limites));
    // The plain reading first, for a text in its form and without comments: one pass over the
    // bytes serves the checks, the values and the canonical texts. Whatever it cannot take, or
    // any fault it finds, the libxml2 tree reads again, and its message is the one given.
    {
        // The reading is kept (on its own share of the bytes) for the signature's check; bytes the
        // caller lends (fromRawData: no block of their own, so no capacity) are copied, since they
        // may go before the document does.
        d->original = xml.capacity() > 0 ? xml : QByteArray(xml.constData(), xml.size());
        d->plano = PlanoEmprestado();
        d->plano->DefinirLimites(limites.atributos, limites.profundidade);
        if (d->plano->Ler(d->original) && !d->plano->TemComentarios()) {
            if (const TDocumentoPlano::Excesso& e = d->plano->ForaDosLimites(); e.elemento >= 0) {
                const QString nome = QString::fromUtf8(d->plano->Nome(e.elemento)).left(40);
                throw Erro(e.atributos ? MensagemAtributos(nome, limites) : MensagemProfundidade(limites));
            }
            try {
                d->Ler(ArvorePlana{*d->plano}, 0);
                // the signed element's walk numbered what it found in the layout
                d->plano->DefinirNumeracao(&leiaute::NomesDoLeiaute());
                return;
            } catch (const Erro&) {
            } catch (const ForaDaFormaPlana&) {
            }
        }
        d = std::make_unique<Dados>();
    }
    ExigirLimitesXml(xml, limites);
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR | XML_PARSE_COMPACT);
    const std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> dono(doc, xmlFreeDoc);
    xmlNodePtr raiz = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (!raiz)
        throw Erro(QStringLiteral("Erro: O documento não é um XML válido"));
    if (doc->intSubset)
        throw Erro(QStringLiteral("Erro: O documento traz uma declaração DOCTYPE, que os documentos fiscais não usam"));
    d->Ler(ArvoreXml(), raiz);
}

TDocumentoFiscal::~TDocumentoFiscal() = default;
TDocumentoFiscal::TDocumentoFiscal(TDocumentoFiscal&&) noexcept = default;
TDocumentoFiscal& TDocumentoFiscal::operator=(TDocumentoFiscal&&) noexcept = default;

QString TDocumentoFiscal::Raiz() const { return d->raiz; }
QString TDocumentoFiscal::ElementoAssinado() const { return d->elementoAssinado; }
QString TDocumentoFiscal::Id() const { return d->id; }
bool TDocumentoFiscal::Assinado() const { return d->assinado; }
bool TDocumentoFiscal::ComProtocolo() const { return d->protocolo; }
bool TDocumentoFiscal::AssinaturaNoTexto() const { return d->assinado || d->respostaAssinada; }
QByteArray TDocumentoFiscal::Texto() const { return d->texto; }
const TDocumentoPlano* TDocumentoFiscal::Leitura() const { return d->plano.get(); }

QDateTime TDocumentoFiscal::Emissao() const { return d->emissao; }
QDateTime TDocumentoFiscal::Recebimento() const { return d->recebimento; }
QString TDocumentoFiscal::Chave() const { return d->id.mid(d->nfe ? 3 : 8, 44); }
QString TDocumentoFiscal::Resumo() const { return d->resumo; }
QString TDocumentoFiscal::Emitente() const { return d->emitente; }
QString TDocumentoFiscal::ProtocoloChave() const { return d->protocoloChave; }
QString TDocumentoFiscal::ProtocoloResumo() const { return d->protocoloResumo; }

TDocumentoFiscal::Verificacao TDocumentoFiscal::Verificar(TDFeSSL& ssl) const
{
    Verificacao r;
    const QString inf = ElementoAssinado();
    if (!Assinado()) {
        r.Erro = QStringLiteral("Erro: O documento não traz a assinatura do elemento <%1>").arg(inf);
        return r;
    }
    // On the door's own reading and canonical text first; the text is read again only when that
    // way does not find the signature holding (its message is then the back-end's own).
    TAssinaturaLida lida;
    if (d->plano && d->planoAssinatura >= 0) {
        lida.plano = d->plano.get();
        lida.assinado = d->planoAssinado;
        lida.assinatura = d->planoAssinatura;
        lida.infElement = inf.toUtf8();
        lida.infCanonico = QByteArrayView(d->texto).sliced(d->infIni, d->infTam);
        lida.assinaturaCanonica = QByteArrayView(d->texto).sliced(d->assinaturaIni, d->assinaturaTam);
    }
    if (!(lida.plano && ssl.VerificarAssinaturaLida(lida)) && !ssl.VerificarAssinatura(d->AssinadoTexto(), r.Erro, inf)) {
        if (r.Erro.isEmpty())
            r.Erro = QStringLiteral("Erro: Assinatura é inválida");
        return r;
    }
    r.Erro.clear();
    if (!d->certificadoLido)
        d->certificadoLido = Decodificado(d->certificado);
    const CertificadoLido* lido = d->certificadoLido.get();
    r.Assinante = lido ? lido->assinante : QString();
    const QDateTime emissao = Emissao();
    if (!emissao.isValid()) {
        r.Erro = QStringLiteral("Erro: O elemento <%1> assinado não informa uma data de emissão válida, em que o "
                                "certificado da assinatura possa ser conferido")
                     .arg(inf);
        return r;
    }
    if (!lido) {
        r.Erro = QStringLiteral("Erro: Falha ao ler informação do Certificado no Gerenciador de Chaves");
        return r;
    }
    X509* cert = lido->x509;
    r.Titular = lido->titular;
    r.Emissor = lido->emissor;
    // Valid when the document was issued and, when the authority's protocol says it, when the
    // authority received it: a certificate expired before the receipt signed it after its time.
    const auto valido = [&](const QDateTime& quando, const QString& mensagem) {
        if (lido->ValidoEm(quando.toSecsSinceEpoch()))
            return true;
        r.Erro = mensagem.arg(r.Assinante, Data(quando), Data(DataCertificado(X509_get0_notBefore(cert), quando)),
                              Data(DataCertificado(X509_get0_notAfter(cert), quando)));
        return false;
    };
    // When the certificate says what its key is for, it must be for signing.
    const bool comUso = (X509_get_extension_flags(cert) & EXFLAG_KUSAGE) != 0;
    if (!valido(emissao, QStringLiteral("Erro: O certificado da assinatura (%1) não era válido em %2, quando o "
                                        "documento foi emitido: ele vale de %3 a %4"))
        || (d->recebimento.isValid()
            && !valido(d->recebimento, QStringLiteral("Erro: O certificado da assinatura (%1) não era mais válido em "
                                                      "%2, quando a SEFAZ recebeu o documento: ele vale de %3 a %4")))) {
    } else if (comUso && (X509_get_key_usage(cert) & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)) == 0) {
        r.Erro = QStringLiteral("Erro: O certificado da assinatura (%1) não é de assinatura: o uso da sua chave não "
                                "inclui assinatura digital nem não repúdio")
                     .arg(r.Assinante);
    } else if (!ssl.CAsAssinantes.trimmed().isEmpty()) {
        r.Erro = ConferirCadeia(cert, ssl.CAsAssinantes.trimmed(), emissao, r.Assinante);
    } else if (!ssl.AvisoSemCAsDado) {
        ssl.AvisoSemCAsDado = true;
        r.Aviso = QStringLiteral("A autoridade certificadora do assinante não foi conferida: não há lista de "
                                 "autoridades confiáveis para as assinaturas nas configurações (\"AC das "
                                 "assinaturas\").");
    }
    if (ERR_peek_error() != 0) // (clearing an empty queue costs as much as a short digest)
        ERR_clear_error();
    return r;
}

} // namespace vorq
