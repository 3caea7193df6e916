#include "fiscal_toolkit/security/documento_fiscal.h"

#include "fiscal_toolkit/security/dfe_openssl.h"
#include "fiscal_toolkit/security/dfe_ssl.h"
#include "fiscal_toolkit/security/dfe_xmlsec.h"
#include "fiscal_toolkit/security/documento_plano.h"
#include "fiscal_toolkit/security/leiaute_assinado.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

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

#include <fcntl.h>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorq {

namespace {

constexpr char kNsNFe[] = "http://www.portalfiscal.inf.br/nfe";
constexpr char kNsDSig[] = "http://www.w3.org/2000/09/xmldsig#";
const QByteArray kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

using Erro = EVorqDFeException;

QString Arg(const char* texto) { return QString::fromUtf8(texto); }

// An element's name as written (with its prefix, if any).
QString NomeEscrito(xmlNodePtr n)
{
    const QString local = QString::fromUtf8(reinterpret_cast<const char*>(n->name));
    return n->ns && n->ns->prefix ? QString::fromUtf8(reinterpret_cast<const char*>(n->ns->prefix)) + u':' + local
                                   : local;
}

QByteArrayView Ns(xmlNodePtr n)
{
    return n->ns && n->ns->href ? QByteArrayView(reinterpret_cast<const char*>(n->ns->href)) : QByteArrayView("");
}

bool TemNome(xmlNodePtr n, const char* nome) { return xmlStrEqual(n->name, BAD_CAST nome); }

xmlNodePtr ProximoElemento(xmlNodePtr n)
{
    while (n && n->type != XML_ELEMENT_NODE)
        n = n->next;
    return n;
}
xmlNodePtr PrimeiroFilho(xmlNodePtr n) { return ProximoElemento(n->children); }
xmlNodePtr Seguinte(xmlNodePtr n) { return ProximoElemento(n->next); }

// The element's name, namespace and prefix: the fiscal documents write their own namespace and
// the signature's without prefixes (the authority refuses prefixes), and their readers look
// elements up by name alone, so an element in another namespace must not stand beside them.
void ConferirNamespace(xmlNodePtr n, const char* ns, const QString& onde)
{
    if (n->ns && n->ns->prefix)
        throw Erro(QStringLiteral("Erro: O elemento <%1> %2 usa um prefixo de namespace, que os documentos fiscais "
                                  "não usam")
                       .arg(NomeEscrito(n), onde));
    if (Ns(n) != QByteArrayView(ns)) {
        const QString achado = Ns(n).isEmpty() ? QStringLiteral("sem namespace")
                                               : QStringLiteral("no namespace \"%1\"").arg(QString::fromUtf8(Ns(n)));
        throw Erro(QStringLiteral("Erro: O elemento <%1> %2 está %3, e não no namespace %4")
                       .arg(NomeEscrito(n), onde, achado, Arg(ns)));
    }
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

// What is between the child elements of a group: blanks only.
void ConferirEntreFilhos(xmlNodePtr pai)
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
void ConferirCampo(xmlNodePtr n, bool cdata = false)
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
    const char* nome;
    const char* ns;
    int minimo, maximo;
};

// The children of pai, in the order of the places, each in its namespace: what was found at each
// place (its first element; null when none). Anything else raises naming what was found.
std::vector<xmlNodePtr> ConferirFilhos(xmlNodePtr pai, std::initializer_list<Lugar> lugares)
{
    ConferirEntreFilhos(pai);
    const QString nomePai = NomeEscrito(pai);
    const std::vector<Lugar> l(lugares);
    QList<QString> nomes;
    for (const Lugar& x : l)
        nomes << Arg(x.nome);
    const QString admite = QStringLiteral("dentro de <%1>, que só admite %2%3")
                               .arg(nomePai, ListaDeNomes(nomes),
                                    l.size() > 1 ? QStringLiteral(", nesta ordem") : QString());
    std::vector<xmlNodePtr> achados(l.size(), nullptr);
    std::vector<int> contagem(l.size(), 0);
    size_t atual = 0;
    for (xmlNodePtr c = PrimeiroFilho(pai); c; c = Seguinte(c)) {
        size_t i = atual;
        while (i < l.size() && !TemNome(c, l[i].nome))
            ++i;
        if (i == l.size()) {
            for (size_t j = 0; j < atual; ++j)
                if (TemNome(c, l[j].nome) && contagem[j] >= l[j].maximo)
                    throw Erro(QStringLiteral("Erro: O elemento <%1> contém mais de um elemento <%2>")
                                   .arg(nomePai, NomeEscrito(c)));
            throw Erro(QStringLiteral("Erro: O elemento <%1> não é aceito %2").arg(NomeEscrito(c), admite));
        }
        ConferirNamespace(c, l[i].ns, QStringLiteral("dentro de <%1>").arg(nomePai));
        for (size_t j = atual; j < i; ++j)
            if (contagem[j] < l[j].minimo)
                throw Erro(QStringLiteral("Erro: Falta o elemento <%1> dentro de <%2>").arg(Arg(l[j].nome), nomePai));
        if (++contagem[i] > l[i].maximo)
            throw Erro(QStringLiteral("Erro: O elemento <%1> contém mais de um elemento <%2>")
                           .arg(nomePai, NomeEscrito(c)));
        if (!achados[i])
            achados[i] = c;
        atual = i;
    }
    for (size_t j = atual; j < l.size(); ++j)
        if (contagem[j] < l[j].minimo)
            throw Erro(QStringLiteral("Erro: Falta o elemento <%1> dentro de <%2>").arg(Arg(l[j].nome), nomePai));
    return achados;
}

// The fields of an answer (a protocol, an event's registration): each a known one, once (the
// pending keys of an event's answer may repeat), in the document's namespace, holding its value only.
void ConferirCamposDaResposta(xmlNodePtr grupo, std::initializer_list<const char*> campos)
{
    ConferirEntreFilhos(grupo);
    QList<QByteArray> vistos;
    QList<QString> nomes;
    for (const char* c : campos)
        nomes << Arg(c);
    for (xmlNodePtr c = PrimeiroFilho(grupo); c; c = Seguinte(c)) {
        const QByteArray nome(reinterpret_cast<const char*>(c->name));
        if (!nomes.contains(QString::fromUtf8(nome)))
            throw Erro(QStringLiteral("Erro: O elemento <%1> não é aceito dentro de <%2>, que só admite %3")
                           .arg(NomeEscrito(c), NomeEscrito(grupo), ListaDeNomes(nomes)));
        ConferirNamespace(c, kNsNFe, QStringLiteral("dentro de <%1>").arg(NomeEscrito(grupo)));
        if (vistos.contains(nome) && nome != "chNFePend")
            throw Erro(QStringLiteral("Erro: O elemento <%1> contém mais de um elemento <%2>")
                           .arg(NomeEscrito(grupo), NomeEscrito(c)));
        vistos << nome;
        ConferirCampo(c);
    }
}

// What of a signature the checks bind to: the certificate it carries and its one digest.
struct PartesAssinatura {
    xmlNodePtr certificado = nullptr, resumo = nullptr;
};

// The signature: one reference, the certificate it carries, nothing else (no Object, no
// second certificate) that a reader could take for it.
PartesAssinatura ConferirAssinatura(xmlNodePtr sig)
{
    const auto s = ConferirFilhos(sig, {{"SignedInfo", kNsDSig, 1, 1}, {"SignatureValue", kNsDSig, 1, 1},
                                        {"KeyInfo", kNsDSig, 1, 1}});
    const auto info = ConferirFilhos(s[0], {{"CanonicalizationMethod", kNsDSig, 1, 1},
                                            {"SignatureMethod", kNsDSig, 1, 1}, {"Reference", kNsDSig, 1, 1}});
    const auto ref = ConferirFilhos(info[2], {{"Transforms", kNsDSig, 0, 1}, {"DigestMethod", kNsDSig, 1, 1},
                                              {"DigestValue", kNsDSig, 1, 1}});
    if (ref[0]) {
        ConferirFilhos(ref[0], {{"Transform", kNsDSig, 1, 2}});
        for (xmlNodePtr t = PrimeiroFilho(ref[0]); t; t = Seguinte(t))
            ConferirCampo(t);
    }
    const auto chave = ConferirFilhos(s[2], {{"X509Data", kNsDSig, 1, 1}});
    const auto dados = ConferirFilhos(chave[0], {{"X509Certificate", kNsDSig, 1, 1}});
    for (xmlNodePtr campo : {info[0], info[1], ref[1], ref[2], s[1], dados[0]})
        ConferirCampo(campo);
    return {dados[0], ref[2]};
}

// Every element below the signed element: in the document's namespace, without prefix, and no
// comment, processing instruction or CDATA (left out of the canonical text the digest covers).
void ConferirInterior(xmlNodePtr assinado, const QString& onde)
{
    for (xmlNodePtr c = assinado->children; c; c = c->next) {
        if (c->type == XML_COMMENT_NODE || c->type == XML_PI_NODE || c->type == XML_CDATA_SECTION_NODE)
            throw Erro(QStringLiteral("Erro: O elemento <%1> assinado contém comentário, instrução de processamento "
                                      "ou seção CDATA")
                           .arg(onde));
        if (c->type != XML_ELEMENT_NODE)
            continue;
        // The message is made only for an element out of the namespace (this runs for every one).
        if (!c->ns || c->ns->prefix || Ns(c) != QByteArrayView(kNsNFe))
            ConferirNamespace(c, kNsNFe, QStringLiteral("no elemento <%1> assinado").arg(onde));
        ConferirInterior(c, onde);
    }
}

// The groups the note's readers take by name anywhere in the text: each in its place, a direct
// child of infNFe, once (autXML and det may repeat).
const char* const kGruposNFe[] = {"ide",   "emit", "avulsa", "dest",   "retirada", "entrega",
                                  "total", "transp", "cobr", "pag",    "infIntermed", "infAdic",
                                  "exporta", "compra", "cana", "infRespTec"};
const char* const kGruposRepetidos[] = {"autXML", "det"};
// The groups that name a party by its CNPJ or CPF, which the readers take as the group's first
// one: it must be a direct child, and the only one.
const char* const kPartes[] = {"emit", "dest", "retirada", "entrega", "autXML", "transporta", "avulsa", "refNF",
                               "refNFP"};

template <size_t N>
bool Entre(xmlNodePtr n, const char* const (&nomes)[N])
{
    for (const char* nome : nomes)
        if (TemNome(n, nome))
            return true;
    return false;
}

void ConferirParte(xmlNodePtr parte)
{
    int documentos = 0;
    const auto visitar = [&](const auto& self, xmlNodePtr n) -> void {
        for (xmlNodePtr c = PrimeiroFilho(n); c; c = Seguinte(c)) {
            if (TemNome(c, "CNPJ") || TemNome(c, "CPF")) {
                if (n != parte)
                    throw Erro(QStringLiteral("Erro: O grupo <%1> do elemento <infNFe> assinado traz o campo <%2> "
                                              "dentro de <%3>, fora do seu lugar")
                                   .arg(NomeEscrito(parte), NomeEscrito(c), NomeEscrito(n)));
                if (++documentos > 1)
                    throw Erro(QStringLiteral("Erro: O grupo <%1> do elemento <infNFe> assinado traz mais de um CNPJ "
                                              "ou CPF")
                                   .arg(NomeEscrito(parte)));
                ConferirCampo(c);
            }
            self(self, c);
        }
    };
    visitar(visitar, parte);
}

QString Cortado(const QString& v) { return v.size() > 60 ? v.left(60) + QStringLiteral("...") : v; }

// The attributes of an element inside the signed element: only those the layout gives it, each
// with a value of its pattern (an Id or a version cannot hide in another attribute's value).
void ConferirAtributos(xmlNodePtr n, const QString& onde)
{
    const QByteArrayView elemento(reinterpret_cast<const char*>(n->name));
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
        const QByteArrayView nome(reinterpret_cast<const char*>(a->name));
        const QRegularExpression* padrao = a->ns ? nullptr : leiaute::PadraoDoAtributo(elemento, nome);
        if (!padrao)
            throw Erro(QStringLiteral("Erro: O elemento <%1> traz o atributo %2, que o leiaute não admite no "
                                      "elemento <%3> assinado")
                           .arg(NomeEscrito(n), QString::fromUtf8(nome), onde));
        xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
        const QString valor = QString::fromUtf8(v ? reinterpret_cast<const char*>(v) : "");
        xmlFree(v);
        if (!padrao->match(valor).hasMatch())
            throw Erro(QStringLiteral("Erro: O atributo %1 do elemento <%2> tem um valor fora do leiaute: \"%3\"")
                           .arg(QString::fromUtf8(nome), NomeEscrito(n), Cortado(valor)));
    }
}

// A group of the signed element and everything below it, by the layout of the document's version:
// each child one the group admits, with its exact name, in its place, once unless it repeats.
void ConferirLeiaute(xmlNodePtr n, const leiaute::Grupo& g, double versao, const QString& onde)
{
    ConferirEntreFilhos(n);
    ConferirAtributos(n, onde);
    std::vector<int> contagem(g.filhos.size(), 0);
    size_t atual = 0;
    for (xmlNodePtr c = PrimeiroFilho(n); c; c = Seguinte(c)) {
        const QByteArrayView nome(reinterpret_cast<const char*>(c->name));
        size_t i = g.filhos.size();
        const leiaute::Filho* deOutraVersao = nullptr;
        const leiaute::Filho* outraGrafia = nullptr;
        // Its place: the first from the current one on, else an earlier one (out of its place).
        for (size_t k = 0; k < g.filhos.size() && (i == g.filhos.size() || i < atual); ++k) {
            const leiaute::Filho& f = g.filhos[k];
            if (f.nome == nome) {
                if (!leiaute::DaVersao(f.versoes, versao))
                    deOutraVersao = &f;
                else if (i == g.filhos.size() || k >= atual)
                    i = k;
            } else if (!outraGrafia && QByteArrayView(f.nome).compare(nome, Qt::CaseInsensitive) == 0) {
                outraGrafia = &f;
            }
        }
        if (i == g.filhos.size()) {
            const QString base = QStringLiteral("Erro: O elemento <%1> não é aceito dentro de <%2> no elemento <%3> "
                                                "assinado")
                                     .arg(NomeEscrito(c), NomeEscrito(n), onde);
            if (outraGrafia)
                throw Erro(base + QStringLiteral(": o leiaute o escreve <%1>").arg(QString::fromUtf8(outraGrafia->nome)));
            if (deOutraVersao)
                throw Erro(base + QStringLiteral(": ele é do leiaute %1, e o documento é da versão %2")
                                      .arg(leiaute::NomeDasVersoes(deOutraVersao->versoes))
                                      .arg(versao, 0, 'f', 2));
            throw Erro(base);
        }
        if (contagem[i] > 0 && (!g.filhos[i].varios || (g.ordenado && i != atual)))
            throw Erro(QStringLiteral("Erro: O elemento <%1> contém mais de um elemento <%2>").arg(NomeEscrito(n),
                                                                                                   NomeEscrito(c)));
        if (g.ordenado && i < atual)
            throw Erro(QStringLiteral("Erro: O elemento <%1> está fora do seu lugar dentro de <%2>, no elemento <%3> "
                                      "assinado")
                           .arg(NomeEscrito(c), NomeEscrito(n), onde));
        ++contagem[i];
        if (g.ordenado)
            atual = i;
        if (const leiaute::Grupo* sub = g.filhos[i].grupo) {
            ConferirLeiaute(c, *sub, versao, onde);
        } else {
            ConferirCampo(c);
            ConferirAtributos(c, onde);
        }
    }
}

// The signed element by its layout; its version (infNFe's versao, for an event none).
double ConferirLeiauteAssinado(xmlNodePtr inf)
{
    const QString onde = NomeEscrito(inf);
    const QByteArrayView nome(reinterpret_cast<const char*>(inf->name));
    for (const char* obrigatorio : {"Id", "versao"}) {
        if (QByteArrayView(obrigatorio) == "versao" && nome != "infNFe")
            continue;
        if (!xmlHasProp(inf, BAD_CAST obrigatorio))
            throw Erro(QStringLiteral("Erro: O elemento <%1> assinado não traz o atributo %2").arg(onde, Arg(obrigatorio)));
    }
    double versao = 0;
    if (nome == "infNFe") {
        xmlChar* v = xmlGetProp(inf, BAD_CAST "versao");
        versao = QByteArray(v ? reinterpret_cast<const char*>(v) : "").toDouble();
        xmlFree(v);
    }
    const leiaute::Grupo* g = leiaute::GrupoDoLeiaute("", nome);
    ConferirLeiaute(inf, *g, versao, onde);
    return versao;
}

void ConferirInfNFe(xmlNodePtr inf)
{
    ConferirInterior(inf, QStringLiteral("infNFe"));
    ConferirEntreFilhos(inf);
    QList<QByteArray> vistos;
    for (xmlNodePtr c = PrimeiroFilho(inf); c; c = Seguinte(c)) {
        const QByteArray nome(reinterpret_cast<const char*>(c->name));
        if (Entre(c, kGruposNFe)) {
            if (vistos.contains(nome))
                throw Erro(QStringLiteral("Erro: O elemento <infNFe> assinado contém mais de um grupo <%1>")
                               .arg(QString::fromUtf8(nome)));
            vistos << nome;
        }
    }
    for (const char* obrigatorio : {"ide", "emit"})
        if (!vistos.contains(obrigatorio))
            throw Erro(QStringLiteral("Erro: Falta o grupo <%1> no elemento <infNFe> assinado").arg(Arg(obrigatorio)));
    // Below its children no group of theirs; each party's one document, once what is inside the
    // party was looked at (one walk).
    const auto visitar = [&](const auto& self, xmlNodePtr n) -> void {
        for (xmlNodePtr c = PrimeiroFilho(n); c; c = Seguinte(c)) {
            if (n != inf && (Entre(c, kGruposNFe) || Entre(c, kGruposRepetidos)))
                throw Erro(QStringLiteral("Erro: O grupo <%1> aparece dentro de <%2>, fora do seu lugar no elemento "
                                          "<infNFe> assinado")
                               .arg(NomeEscrito(c), NomeEscrito(n)));
            self(self, c);
            if (Entre(c, kPartes))
                ConferirParte(c);
        }
    };
    visitar(visitar, inf);
    ConferirLeiauteAssinado(inf);
}

void ConferirInfEvento(xmlNodePtr inf)
{
    ConferirInterior(inf, QStringLiteral("infEvento"));
    // In the layout's order: the author's CNPJ or CPF comes before the details, which may name
    // other parties, so the readers' first CNPJ is the author's.
    const auto f = ConferirFilhos(inf, {{"cOrgao", kNsNFe, 1, 1},
                                        {"tpAmb", kNsNFe, 1, 1},
                                        {"CNPJ", kNsNFe, 0, 1},
                                        {"CPF", kNsNFe, 0, 1},
                                        {"chNFe", kNsNFe, 1, 1},
                                        {"dhEvento", kNsNFe, 1, 1},
                                        {"tpEvento", kNsNFe, 1, 1},
                                        {"nSeqEvento", kNsNFe, 1, 1},
                                        {"verEvento", kNsNFe, 1, 1},
                                        {"detEvento", kNsNFe, 1, 1}});
    for (size_t i = 0; i + 1 < f.size(); ++i)
        if (f[i])
            ConferirCampo(f[i]);
    ConferirLeiauteAssinado(inf);
}

// The version attribute of a wrapper, kept when it is a version number.
QByteArray Versao(xmlNodePtr n)
{
    xmlChar* v = xmlGetProp(n, BAD_CAST "versao");
    const QByteArray r(v ? reinterpret_cast<const char*>(v) : "");
    xmlFree(v);
    static const QRegularExpression numero(QStringLiteral("^[0-9]{1,2}\\.[0-9]{2}$"));
    return numero.match(QString::fromLatin1(r)).hasMatch() ? r : QByteArray();
}

QByteArray Abertura(const char* nome, const QByteArray& versao)
{
    QByteArray r = QByteArray("<") + nome + " xmlns=\"" + kNsNFe + '"';
    if (!versao.isEmpty())
        r += " versao=\"" + versao + '"';
    return r + '>';
}

QString TextoDe(xmlNodePtr n)
{
    xmlChar* v = xmlNodeGetContent(n);
    const QString r = QString::fromUtf8(v ? reinterpret_cast<const char*>(v) : "").trimmed();
    xmlFree(v);
    return r;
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
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        erro = MensagemListaAC(arquivo, QStringLiteral("não pôde ser aberto"));
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok || !S_ISREG(st.st_mode)) {
        erro = MensagemListaAC(arquivo, QStringLiteral("não é um arquivo comum nem uma pasta de arquivos"));
    } else if (st.st_size > kMaximoListaAC) {
        erro = MensagemListaAC(arquivo, QStringLiteral("tem mais de %1 MB").arg(kMaximoListaAC / (1024 * 1024)));
    } else {
        dados.resize(qsizetype(st.st_size));
        qsizetype lidos = 0;
        while (lidos < dados.size()) {
            const ssize_t n = ::read(fd, dados.data() + lidos, size_t(dados.size() - lidos));
            if (n <= 0)
                break;
            lidos += n;
        }
        dados.truncate(lidos);
    }
    ::close(fd);
    return erro.isEmpty();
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

struct TDocumentoFiscal::Dados {
    xmlDocPtr doc = nullptr;
    QString raiz;
    xmlNodePtr assinado = nullptr, supl = nullptr, assinatura = nullptr, protocolo = nullptr;
    xmlNodePtr certificado = nullptr; // X509Certificate
    // What the checks bind to, taken from the checked tree: the signed element's Id, the
    // signature's digest, the issuer's one CNPJ or CPF, the one issue time; the protocol's key,
    // digest and receipt time.
    QString id, resumo, emitente, protocoloChave, protocoloResumo;
    QDateTime emissao, recebimento;
    // The signer's certificate, decoded once (by the first check).
    mutable QByteArray der;
    mutable X509* x509 = nullptr;
    QByteArray versaoRaiz, versaoInterna; // nfeProc's / procEventoNFe's, and evento's
    QByteArray texto;
    // The signed document alone (NFe or evento, without the answer around it), under the
    // declaration: what the signature is verified on. Its bytes are those texto holds.
    QByteArray assinadoTexto;
    ~Dados()
    {
        if (doc)
            xmlFreeDoc(doc);
        X509_free(x509);
    }

    void LerVinculos();

    // NFe or evento: the signed element, its supplement (NFe) and signature.
    void LerAssinado(xmlNodePtr no)
    {
        if (TemNome(no, "NFe")) {
            const auto f = ConferirFilhos(no, {{"infNFe", kNsNFe, 1, 1}, {"infNFeSupl", kNsNFe, 0, 1},
                                               {"Signature", kNsDSig, 0, 1}});
            assinado = f[0];
            supl = f[1];
            assinatura = f[2];
            ConferirInfNFe(assinado);
            if (supl) {
                const auto s = ConferirFilhos(supl, {{"qrCode", kNsNFe, 1, 1}, {"urlChave", kNsNFe, 0, 1}});
                for (xmlNodePtr c : s)
                    if (c)
                        ConferirCampo(c, true);
            }
        } else {
            const auto f = ConferirFilhos(no, {{"infEvento", kNsNFe, 1, 1}, {"Signature", kNsDSig, 0, 1}});
            assinado = f[0];
            assinatura = f[1];
            ConferirInfEvento(assinado);
            versaoInterna = Versao(no);
        }
        if (assinatura) {
            const PartesAssinatura partes = ConferirAssinatura(assinatura);
            certificado = partes.certificado;
            resumo = TextoDe(partes.resumo);
        }
    }

    // The text read in the plain form, when it is in it: the canonical texts are then written from
    // its places, without a second walk of the tree. plano[i]: the plain element of a part.
    TDocumentoPlano formaPlana;
    bool plana = false;
    std::vector<std::pair<xmlNodePtr, int>> plano;

    // Each part's element in the plain reading: the same elements in the same (document) order.
    void LerFormaPlana(const QByteArray& xml)
    {
        plana = formaPlana.Ler(xml);
        if (!plana)
            return;
        std::vector<xmlNodePtr> partes{assinado, supl, assinatura, protocolo};
        int indice = 0;
        const auto visitar = [&](const auto& self, xmlNodePtr n) -> void {
            for (xmlNodePtr p : partes)
                if (p == n)
                    plano.emplace_back(n, indice);
            ++indice;
            for (xmlNodePtr c = PrimeiroFilho(n); c; c = Seguinte(c))
                self(self, c);
        };
        visitar(visitar, xmlDocGetRootElement(doc));
        plana = indice == int(formaPlana.Elementos().size());
    }

    QByteArray Canonico(xmlNodePtr n) const
    {
        QByteArray r;
        if (!n)
            return r;
        if (plana)
            for (const auto& [no, indice] : plano)
                if (no == n) {
                    const TDocumentoPlano::Elemento& e = formaPlana.Elementos()[size_t(indice)];
                    r.reserve(e.fim - e.ini + 256);
                    formaPlana.Canonico(indice, -1, r);
                    return r;
                }
        if (!TextoCanonicoElemento(doc, n, r))
            throw Erro(QStringLiteral("Erro: Falha ao escrever o elemento <%1> do documento").arg(NomeEscrito(n)));
        return r;
    }

    void Montar()
    {
        const bool nfe = TemNome(assinado, "infNFe");
        const QByteArray inf = Canonico(assinado);
        const QByteArray nomeRaiz = raiz.toUtf8();
        const QByteArray aberturaRaiz = protocolo ? Abertura(nomeRaiz.constData(), versaoRaiz) : QByteArray();
        QByteArray interno;
        interno.reserve(kDeclaracao.size() + aberturaRaiz.size() + inf.size() + 8192);
        interno += kDeclaracao;
        interno += aberturaRaiz;
        const qsizetype inicio = interno.size();
        interno += Abertura(nfe ? "NFe" : "evento", nfe ? QByteArray() : versaoInterna);
        interno += inf;
        interno += Canonico(supl);
        interno += Canonico(assinatura);
        interno += nfe ? "</NFe>" : "</evento>";
        assinadoTexto.reserve(kDeclaracao.size() + interno.size() - inicio);
        assinadoTexto = kDeclaracao;
        assinadoTexto.append(QByteArrayView(interno).sliced(inicio));
        if (protocolo)
            interno += Canonico(protocolo) + "</" + nomeRaiz + '>';
        texto = std::move(interno);
    }
};

TDocumentoFiscal::TDocumentoFiscal(const QByteArray& xml) : d(std::make_unique<Dados>())
{
    d->doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR | XML_PARSE_COMPACT);
    xmlNodePtr raiz = d->doc ? xmlDocGetRootElement(d->doc) : nullptr;
    if (!raiz)
        throw Erro(QStringLiteral("Erro: O documento não é um XML válido"));
    if (d->doc->intSubset)
        throw Erro(QStringLiteral("Erro: O documento traz uma declaração DOCTYPE, que os documentos fiscais não usam"));
    d->raiz = NomeEscrito(raiz);
    static const char* const kRaizes[] = {"NFe", "nfeProc", "evento", "procEventoNFe"};
    if (!Entre(raiz, kRaizes))
        throw Erro(QStringLiteral("Erro: O documento não é uma NF-e nem um evento de NF-e: o elemento raiz é <%1>")
                       .arg(d->raiz));
    ConferirNamespace(raiz, kNsNFe, QStringLiteral("(a raiz do documento)"));
    if (TemNome(raiz, "nfeProc")) {
        const auto f = ConferirFilhos(raiz, {{"NFe", kNsNFe, 1, 1}, {"protNFe", kNsNFe, 1, 1}});
        d->LerAssinado(f[0]);
        d->protocolo = f[1];
        const auto p = ConferirFilhos(d->protocolo, {{"infProt", kNsNFe, 1, 1}, {"Signature", kNsDSig, 0, 1}});
        ConferirCamposDaResposta(p[0], {"tpAmb", "verAplic", "chNFe", "dhRecbto", "nProt", "digVal", "cStat",
                                        "xMotivo", "cMsg", "xMsg"});
        if (p[1])
            ConferirAssinatura(p[1]);
    } else if (TemNome(raiz, "procEventoNFe")) {
        const auto f = ConferirFilhos(raiz, {{"evento", kNsNFe, 1, 1}, {"retEvento", kNsNFe, 1, 1}});
        d->LerAssinado(f[0]);
        d->protocolo = f[1];
        const auto r = ConferirFilhos(d->protocolo, {{"infEvento", kNsNFe, 1, 1}, {"Signature", kNsDSig, 0, 1}});
        ConferirCamposDaResposta(r[0], {"tpAmb", "verAplic", "cOrgao", "cStat", "xMotivo", "chNFe", "tpEvento",
                                        "xEvento", "nSeqEvento", "cOrgaoAutor", "CNPJDest", "CPFDest", "emailDest",
                                        "dhRegEvento", "nProt", "chNFePend"});
        if (r[1])
            ConferirAssinatura(r[1]);
    } else {
        d->LerAssinado(raiz);
    }
    if (d->protocolo)
        d->versaoRaiz = Versao(raiz);
    d->LerVinculos();
    d->LerFormaPlana(xml);
    d->Montar();
    // The plain reading points into xml, which the document does not keep.
    d->plana = false;
    d->formaPlana = TDocumentoPlano();
}

TDocumentoFiscal::~TDocumentoFiscal() = default;
TDocumentoFiscal::TDocumentoFiscal(TDocumentoFiscal&&) noexcept = default;
TDocumentoFiscal& TDocumentoFiscal::operator=(TDocumentoFiscal&&) noexcept = default;

QString TDocumentoFiscal::Raiz() const { return d->raiz; }
QString TDocumentoFiscal::ElementoAssinado() const { return NomeEscrito(d->assinado); }

QString TDocumentoFiscal::Id() const
{
    xmlChar* v = xmlGetProp(d->assinado, BAD_CAST "Id");
    const QString r = QString::fromUtf8(v ? reinterpret_cast<const char*>(v) : "");
    xmlFree(v);
    return r;
}

bool TDocumentoFiscal::Assinado() const { return d->assinatura != nullptr; }
bool TDocumentoFiscal::ComProtocolo() const { return d->protocolo != nullptr; }
QByteArray TDocumentoFiscal::Texto() const { return d->texto; }

QDateTime TDocumentoFiscal::Emissao() const { return d->emissao; }
QDateTime TDocumentoFiscal::Recebimento() const { return d->recebimento; }
QString TDocumentoFiscal::Chave() const { return d->id.mid(TemNome(d->assinado, "infNFe") ? 3 : 8, 44); }
QString TDocumentoFiscal::Resumo() const { return d->resumo; }
QString TDocumentoFiscal::Emitente() const { return d->emitente; }
QString TDocumentoFiscal::ProtocoloChave() const { return d->protocoloChave; }
QString TDocumentoFiscal::ProtocoloResumo() const { return d->protocoloResumo; }

namespace {
// The direct child named so (the layout check made it the only one); null when none.
xmlNodePtr Filho(xmlNodePtr pai, const char* nome)
{
    for (xmlNodePtr c = pai ? PrimeiroFilho(pai) : nullptr; c; c = Seguinte(c))
        if (TemNome(c, nome))
            return c;
    return nullptr;
}

QDateTime DataHora(xmlNodePtr n) { return n ? QDateTime::fromString(TextoDe(n), Qt::ISODate) : QDateTime(); }
} // namespace

void TDocumentoFiscal::Dados::LerVinculos()
{
    xmlChar* v = xmlGetProp(assinado, BAD_CAST "Id");
    id = QString::fromUtf8(v ? reinterpret_cast<const char*>(v) : "");
    xmlFree(v);
    // infNFe: emit's CNPJ or CPF, ide's dhEmi (layouts 3.10 on) or dEmi (a date: taken at noon
    // in Brasília); infEvento: its own CNPJ or CPF and dhEvento.
    const bool nfe = TemNome(assinado, "infNFe");
    xmlNodePtr parte = nfe ? Filho(assinado, "emit") : assinado;
    xmlNodePtr documento = Filho(parte, "CNPJ");
    emitente = TextoDe(documento ? documento : Filho(parte, "CPF"));
    if (nfe) {
        xmlNodePtr ide = Filho(assinado, "ide");
        if (xmlNodePtr dh = Filho(ide, "dhEmi")) {
            emissao = DataHora(dh);
        } else if (xmlNodePtr dia = Filho(ide, "dEmi")) {
            const QDate data = QDate::fromString(TextoDe(dia), Qt::ISODate);
            if (data.isValid())
                emissao = QDateTime(data, QTime(12, 0), Qt::OffsetFromUTC, -3 * 3600);
        }
    } else {
        emissao = DataHora(Filho(assinado, "dhEvento"));
    }
    if (protocolo && TemNome(protocolo, "protNFe")) {
        xmlNodePtr inf = Filho(protocolo, "infProt");
        protocoloChave = TextoDe(Filho(inf, "chNFe"));
        protocoloResumo = TextoDe(Filho(inf, "digVal"));
        recebimento = DataHora(Filho(inf, "dhRecbto"));
    }
}

TDocumentoFiscal::Verificacao TDocumentoFiscal::Verificar(TDFeSSL& ssl) const
{
    Verificacao r;
    const QString inf = ElementoAssinado();
    if (!Assinado()) {
        r.Erro = QStringLiteral("Erro: O documento não traz a assinatura do elemento <%1>").arg(inf);
        return r;
    }
    if (!ssl.VerificarAssinatura(d->assinadoTexto, r.Erro, inf)) {
        if (r.Erro.isEmpty())
            r.Erro = QStringLiteral("Erro: Assinatura é inválida");
        return r;
    }
    r.Erro.clear();
    if (!d->x509) {
        d->der = QByteArray::fromBase64(TextoDe(d->certificado).toLatin1());
        const unsigned char* p = reinterpret_cast<const unsigned char*>(d->der.constData());
        d->x509 = d2i_X509(nullptr, &p, long(d->der.size()));
        ERR_clear_error();
    }
    r.Assinante = d->x509 ? TitularCertificado(d->x509) : QString();
    const QDateTime emissao = Emissao();
    if (!emissao.isValid()) {
        r.Erro = QStringLiteral("Erro: O elemento <%1> assinado não informa uma data de emissão válida, em que o "
                                "certificado da assinatura possa ser conferido")
                     .arg(inf);
        return r;
    }
    X509* cert = d->x509;
    if (!cert) {
        r.Erro = QStringLiteral("Erro: Falha ao ler informação do Certificado no Gerenciador de Chaves");
        return r;
    }
    r.Titular = NomeComum(X509_get_subject_name(cert));
    r.Emissor = NomeComum(X509_get_issuer_name(cert));
    // Valid when the document was issued and, when the authority's protocol says it, when the
    // authority received it: a certificate expired before the receipt signed it after its time.
    const auto valido = [&](const QDateTime& quando, const QString& mensagem) {
        time_t t = time_t(quando.toSecsSinceEpoch());
        if (X509_cmp_time(X509_get0_notBefore(cert), &t) < 0 && X509_cmp_time(X509_get0_notAfter(cert), &t) > 0)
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
    ERR_clear_error();
    return r;
}

} // namespace vorq
