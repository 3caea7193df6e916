// NF-e XML reader: document frame, identification, parties, totals, transport, billing,
// payment, closing groups, signature, supplement and protocol.
#include "nfe_model/nfe_reader.h"

#include "fiscal_toolkit/security/documento_plano.h"
#include "fiscal_toolkit/security/leiaute_assinado.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_reader_util.h"
#include "nfe_model/toolkit_bridge.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

using namespace nfer;

namespace nfer {
int InteiroObrigatorio(const QString& valor, const QString& campo)
{
    // Digits only, as the layouts write a number (no sign, no blank inside).
    const QString t = valor.trimmed();
    bool ok = !t.isEmpty() && std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const int v = ok ? t.toInt(&ok) : 0;
    if (!ok)
        throw EVorqDFeException(QStringLiteral("'%1' não é um valor inteiro válido (%2)").arg(valor, campo));
    return v;
}

// ---- IndicePlano ----------------------------------------------------------------------------

namespace {

inline char16_t unidade(char16_t c) { return c; }
inline char16_t unidade(char c) { return char16_t(uchar(c)); }
inline char maiusculaByte(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// The layout's names with their names without letter case, and where the searches reach: the
// index's (indice_leitura.h).
using NomesGlobais = vorq::TNomesDaLeitura;
const NomesGlobais& Globais() { return vorq::NomesDaLeitura(); }
using AlcanceDasBuscas = vorq::TAlcanceDasBuscas;
const AlcanceDasBuscas& Alcance() { return vorq::AlcanceDasBuscas(); }

// A name (a reader's, in UTF-16 or bytes) in ASCII capitals into b; false when it is not ASCII
// or longer than b.
template <class C>
bool EmMaiusculas(const C* nome, qsizetype n, char (&b)[64])
{
    if (n > qsizetype(sizeof b))
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = unidade(nome[i]);
        if (c >= 0x80)
            return false;
        b[i] = maiusculaByte(char(c));
    }
    return true;
}

// A code's text as its converter is given it (without blanks at its ends, as Aparado cuts them)
// as a key: up to seven ASCII characters but '&' (a reference is decoded first), with its length;
// 0 for any other text. Of its characters or of its ASCII bytes alike.
template <class C>
quint64 ChaveDoCodigo(const C* p, qsizetype n)
{
    qsizetype i = 0;
    while (i < n && unidade(p[i]) <= 32)
        ++i;
    while (n > i && unidade(p[n - 1]) <= 32)
        --n;
    if (n - i > 7)
        return 0;
    quint64 k = quint64(n - i + 1) << 56;
    for (qsizetype j = i; j < n; ++j) {
        const char16_t u = unidade(p[j]);
        if (u >= 0x80 || u == u'&')
            return 0;
        k |= quint64(u) << (8 * (j - i));
    }
    return k;
}
inline quint64 ChaveDoCodigo(QStringView v) { return ChaveDoCodigo(v.utf16(), v.size()); }
inline quint64 ChaveDoCodigo(QLatin1StringView b) { return ChaveDoCodigo(b.data(), b.size()); }

} // namespace

bool IndicePlano::Soltar()
{
    FPlanoLido = nullptr;
    FIx = nullptr;
    FCanonico = QByteArray();
    FValor = QString();
    FBytes = QByteArray();
    return FProprio.Soltar() && FBusca.capacity() <= (size_t(1) << 16);
}

bool gConferirNomesLidos = false;

void PassarGruposSemBusca(bool ligar) { vorq::PassarGruposSemBusca(ligar); }

std::vector<QString> GruposPassadosSemBusca() { return Alcance().passados; }

namespace {
std::vector<QString>& ForaDaTabela()
{
    static std::vector<QString> fora;
    return fora;
}
} // namespace

void ConferirNomesLidos(bool ligar) { gConferirNomesLidos = ligar; }

std::vector<QString> NomesLidosForaDaTabela()
{
    std::vector<QString> r;
    r.swap(ForaDaTabela());
    return r;
}

void IndicePlano::Conferir(int nivel, Nome nome)
{
    const TGrupo g = nivel > 0 ? FNivel[nivel - 1] : FGrupo;
    if (g == kNenhum || !FPlanoLido)
        return;
    const QByteArray n = nome.texto.toLatin1();
    // The group of the table the search is in: the element's own entry, or, for an element out of
    // the table's groups (the wrappers, the protocol, the signature), the document's names.
    const vorq::leiaute::Grupo* grupo = nullptr;
    QByteArray onde;
    if (g >= 0) {
        const auto& els = FPlanoLido->Elementos();
        const int pai = els[size_t(g)].pai;
        const QByteArrayView nomeGrupo = FPlanoLido->Nome(g);
        grupo = vorq::leiaute::GrupoDoLeiaute(pai >= 0 ? FPlanoLido->Nome(pai) : QByteArrayView(), nomeGrupo);
        onde = nomeGrupo.toByteArray();
    }
    bool lido = false;
    if (g >= 0 && !grupo && onde == n) {
        lido = true; // a repeated field cut out, its own value read
    } else if (grupo && !grupo->lidos.empty()) {
        lido = vorq::leiaute::EntreOsLidos(grupo->lidos, n);
        // A name searched there only as a group, by a group search written as the table writes it
        // (what the groups passed over are judged by).
        const AlcanceDasBuscas::Busca& b = Alcance().porGrupo.at(grupo);
        if (lido && std::find(b.campos.begin(), b.campos.end(), n.toUpper()) == b.campos.end())
            lido = nivel > 0 && std::find(b.grupos.begin(), b.grupos.end(), n) != b.grupos.end();
    } else if (!grupo) {
        lido = vorq::leiaute::EntreOsLidos(vorq::leiaute::LidosNoDocumento(), n)
               || vorq::leiaute::EntreOsLidos(vorq::LidosForaDoAssinado(), n);
    }
    if (!lido)
        ForaDaTabela().push_back(QString::fromLatin1(onde + '/' + n));
}

IdsDaLeitura& IdsDaLeitura::DaLinha()
{
    static thread_local IdsDaLeitura ids;
    return ids;
}

int LeitorIndice::IdLento(Nome tag)
{
    const int id = L.IdDoNome(tag.texto);
    if (const int n = tag.id; n >= 0) {
        if (size_t(n) >= FIds.leitura.size()) {
            FIds.leitura.resize(size_t(n) + 1, 0);
            FIds.id.resize(size_t(n) + 1, -1);
        }
        FIds.leitura[size_t(n)] = FLeitura;
        FIds.id[size_t(n)] = id;
    }
    return id;
}

} // namespace nfer

int nfer::NumeroDoNome(QStringView nome)
{
    char m[64];
    if (!EmMaiusculas(reinterpret_cast<const char16_t*>(nome.data()), nome.size(), m))
        return -1;
    const NomesGlobais& G = Globais();
    const int k = G.maiusculas.Numero(m, nome.size());
    return k >= 0 ? G.semCaixaDaMaiuscula[size_t(k)] : -1;
}

int nfer::NumeroDaGrafia(QStringView nome)
{
    char b[64];
    if (nome.size() > qsizetype(sizeof b))
        return -1;
    for (qsizetype i = 0; i < nome.size(); ++i) {
        if (nome[i].unicode() >= 0x80)
            return -1;
        b[i] = char(nome[i].unicode());
    }
    return Globais().nomes.Numero(b, nome.size());
}

namespace nfer {

template <class C>
int IndicePlano::IdDoTexto(const C* nome, qsizetype n) const
{
    char m[64];
    if (!EmMaiusculas(nome, n, m)) {
        // Not ASCII, or very long: no element name has it (names are ASCII, the layout's short),
        // but one of this document's own, compared in full.
        const std::vector<QByteArray>& outros = FIx->OutrosNomes();
        for (size_t k = 0; k < outros.size(); ++k) {
            const QByteArray& o = outros[k];
            bool igual = o.size() == n;
            for (qsizetype i = 0; igual && i < n; ++i)
                igual = unidade(o[i]) == (unidade(nome[i]) >= u'a' && unidade(nome[i]) <= u'z' ? unidade(nome[i]) - 32
                                                                                              : unidade(nome[i]));
            if (igual)
                return FGlobais + int(k);
        }
        return -1;
    }
    const NomesGlobais& G = Globais();
    if (const int k = G.maiusculas.Numero(m, n); k >= 0) {
        const int id = G.semCaixaDaMaiuscula[size_t(k)];
        return FNomes[size_t(id)].presente ? id : -1;
    }
    const std::vector<QByteArray>& outros = FIx->OutrosNomes();
    for (size_t k = 0; k < outros.size(); ++k)
        if (outros[k] == QByteArrayView(m, n))
            return FGlobais + int(k);
    return -1;
}

template int IndicePlano::IdDoTexto(const char16_t*, qsizetype) const;
template int IndicePlano::IdDoTexto(const char*, qsizetype) const;

bool IndicePlano::Montar(const vorq::TDocumentoPlano& plano, const QByteArray& canonico)
{
    FPlanoLido = &plano;
    FCanonico = canonico;
    FBytesLidos = plano.Bytes().data();
    for (TGrupo& g : FNivel)
        g = kNenhum;
    FNivel[0] = kTexto;
    FGrupo = kTexto;
    FItens.clear();
    if (++FLeitura == 0) { // (after four billion documents: the plans of the first ones forgotten)
        for (PlanoCampos& p : FPlanos)
            p.leitura = 0;
        FLeitura = 1;
    }
    // The door's walk wrote the reading's index on its way; a reading it did not index is indexed
    // here, whole.
    // (the door's, when written with the groups passed over or not as the reader asks now; refused
    // there, the reading goes the text's way)
    FIx = nullptr;
    if (const vorq::TIndiceLeitura* porta = plano.Indice();
        porta && porta->ComGruposPassados() == vorq::GruposSemBuscaPassados()) {
        if (!plano.IndiceRecusado())
            FIx = porta;
    } else if (FProprio.Montar(plano)) {
        FIx = &FProprio;
    }
    if (FIx) {
        FEl = FIx->Elementos();
        FQuantos = FIx->Quantos();
        FGrafia = FIx->Grafias();
        FProximo = FIx->Proximos();
        FNomes = &FIx->NomeDe(0);
        FGlobais = FIx->Globais();
        // Where the searches for each name met stand: at its first element.
        if (FBusca.size() < size_t(FIx->QuantosNomes()))
            FBusca.resize(size_t(FIx->QuantosNomes()));
        for (const qint32 id : FIx->Presentes())
            FBusca[size_t(id)] = {FNomes[size_t(id)].primeiro, 0, -1, 0, -1};
        if (MontarItens() && CaixaMantemPosicoes())
            return true;
    }
    FPlanoLido = nullptr;
    FIx = nullptr;
    FCanonico.clear();
    return false;
}

// Whether the spelling numbered grafia starts with "total" (the layout's known at once).
bool IndicePlano::ComecaComTotal(int grafia) const
{
    return grafia < FGlobais ? Globais().total[size_t(grafia)] != 0 : Grafia(grafia).startsWith("total");
}

// The spelling numbered grafia: the layout's or this document's own.
QByteArrayView IndicePlano::Grafia(int grafia) const
{
    return FIx->Grafia(grafia);
}

namespace {
// The nItem attribute's value into valor when the start tag from p (after its name) writes it as
// digits alone, its value as written; false otherwise (then decoded the long way).
bool NItemEscrito(const char* p, QByteArray& valor)
{
    const auto espaco = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    for (;;) {
        while (espaco(*p))
            ++p;
        if (*p == '>' || *p == '/')
            return false;
        const char* a = p;
        while (!espaco(*p) && *p != '=')
            ++p;
        const QByteArrayView nome(a, p - a);
        while (*p != '"' && *p != '\'')
            ++p;
        const char aspa = *p++;
        const char* v = p;
        while (*p != aspa)
            ++p;
        if (nome == "nItem") {
            for (const char* c = v; c < p; ++c)
                if (*c < '0' || *c > '9')
                    return false;
            valor.resize(p - v); // (its buffer kept from item to item)
            std::memcpy(valor.data(), v, size_t(p - v));
            return true;
        }
        ++p;
    }
}
} // namespace

bool IndicePlano::MontarItens()
{
    // The items LerDet cuts between the first "<det nItem=" and the first tag of a name starting
    // with "total": each must be one element written "<det nItem="N">", N as a number is written.
    int idDet = IdDoTexto(u"det", 3);
    if (idDet >= 0 && FNomes[size_t(idDet)].varias)
        return false; // items among elements of another spelling: the scans cut them
    if (idDet >= 0 && Grafia(FNomes[size_t(idDet)].primeiraGrafia) != "det")
        idDet = -1;
    qint32 B = -1;
    for (const qint32 id : FIx->Presentes())
        if (ComecaComTotal(FNomes[size_t(id)].primeiraGrafia) && (B < 0 || FNomes[size_t(id)].primeiro < B))
            B = FNomes[size_t(id)].primeiro;
    if (idDet < 0 || B < 0 || FNomes[size_t(idDet)].primeiro >= B)
        return true; // no items read
    const vorq::TDocumentoPlano& d = *FPlanoLido;
    const auto& els = d.Elementos();
    QByteArray valor;
    for (qint32 e = FNomes[size_t(idDet)].primeiro; e < B; e = FProximo[size_t(e)]) {
        const vorq::TDocumentoPlano::Elemento& el = els[size_t(e)];
        if (FEl[size_t(e)].ultimo > B || el.pai <= 0 || els[size_t(el.pai)].ns != el.ns || el.atributos != 1)
            return false;
        // Mostly written as digits alone, which are its value as they are: taken from the tag
        // (checked well-formed by the door) without decoding it.
        if (!NItemEscrito(d.Bytes().data() + el.nome + el.tamNome, valor) && !d.Atributo(e, "nItem", valor))
            return false;
        // N as a number is written: digits without a leading zero, within an int
        const bool digitos = !valor.isEmpty() && valor.size() <= 9 && (valor[0] != '0' || valor.size() == 1)
                             && std::all_of(valor.cbegin(), valor.cend(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digitos)
            return false;
        FItens.push_back(e);
    }
    return true;
}

bool IndicePlano::CaixaMantemPosicoes() const
{
    // (the door's reading says whether any character is outside ASCII)
    if (!FPlanoLido->TemNaoAscii())
        return true;
    // Characters outside ASCII, as the canonical text holds them (UTF-8 checked by the door).
    const uchar* p = reinterpret_cast<const uchar*>(FCanonico.constData());
    const qsizetype n = FCanonico.size();
    qsizetype i = 0;
    constexpr qsizetype kBloco = 64;
    while (i < n) {
        if (i + kBloco <= n) {
            uchar todos = 0; // (a plain loop, which the compiler vectorises)
            for (qsizetype k = 0; k < kBloco; ++k)
                todos |= p[i + k];
            if (todos < 0x80) {
                i += kBloco;
                continue;
            }
        }
        const uchar c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        const int bytes = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (bytes == 4 || i + bytes > n)
            return false; // a pair of UTF-16 units: the scans would not keep positions
        char32_t cp = bytes == 2 ? c & 0x1F : c & 0x0F;
        for (int k = 1; k < bytes; ++k)
            cp = (cp << 6) | (p[i + k] & 0x3F);
        if (!vorq::TLeitorIndexado::MaiusculaMantemPosicoes(char16_t(cp)))
            return false;
        i += bytes;
    }
    return true;
}

IndicePlano::TGrupo IndicePlano::Extrai(int nivel, int id, QStringView tag, int item, int grafia)
{
    if (nivel < 1 || nivel > 9)
        vorq::TLeitorIndexado::ExigirNivel(nivel);
    FGrupo = kNenhum;
    const TGrupo pai = FNivel[nivel - 1];
    if (pai == kNenhum || id < 0)
        return kNenhum;
    // (a spelling of the layout's is its number; one of the document's own is compared)
    const auto escrito = [&tag, grafia, this](int g) {
        if (grafia >= 0)
            return g == grafia;
        const QByteArrayView nome = Grafia(g);
        if (nome.size() != tag.size())
            return false;
        for (qsizetype i = 0; i < nome.size(); ++i)
            if (unidade(nome[i]) != tag[i].unicode())
                return false;
        return true;
    };
    const int de = pai == kTexto ? 0 : pai;
    const int ate = pai == kTexto ? int(FQuantos) : FEl[size_t(pai)].ultimo;
    const vorq::TIndiceLeitura::Nome& N = FNomes[size_t(id)];
    Busca& B = FBusca[size_t(id)];
    if (N.varias) {
        // The item-th element written exactly as tag, among those of every spelling.
        int achados = 0;
        for (qint32 e = Primeiro(id, de, ate); e < ate; e = FProximo[size_t(e)])
            if (escrito(FGrafia[size_t(e)]) && ++achados == qMax(item, 1)) {
                FNivel[nivel] = FGrupo = e;
                return FGrupo;
            }
        return kNenhum;
    }
    if (!escrito(N.primeiraGrafia))
        return kNenhum; // written in another case: the scan compares exactly
    item = qMax(item, 1);
    qint32 e;
    if (item > 1 && B.item == item - 1 && B.itemDe == de) {
        e = B.itemEl < ate ? FProximo[size_t(B.itemEl)] : kFim; // a group's items read in turn
    } else {
        e = Primeiro(id, de, ate);
        for (int k = 1; k < item && e < ate; ++k)
            e = FProximo[size_t(e)];
    }
    if (e >= ate)
        return kNenhum;
    B.itemDe = de;
    B.item = item;
    B.itemEl = e;
    FNivel[nivel] = FGrupo = e;
    return FGrupo;
}

qint32 IndicePlano::PrimeiroNoGrupo(int id, int de, int ate)
{
    for (int e = de; e < ate; ++e)
        if (FEl[size_t(e)].Salto())
            e = FEl[size_t(e)].ultimo - 1;
        else if (FEl[size_t(e)].Nome() == id) {
            FBusca[size_t(id)].cursor = e;
            FBusca[size_t(id)].desde = de;
            return e;
        }
    return kFim; // (none in the group)
}

QStringView IndicePlano::ConteudoLongo(int e)
{
    const vorq::TDocumentoPlano::Elemento& el = FPlanoLido->Elementos()[size_t(e)];
    const char* p = FPlanoLido->Bytes().data() + el.fimAbertura;
    qsizetype n = el.iniFechamento - el.fimAbertura;
    // Mostly plain text, which the canonical text holds as it was read; anything else (child
    // elements, references, '>', CR) as the canonical text writes it.
    bool literal = true;
    uchar todos = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        literal = literal && c != '<' && c != '&' && c != '>' && c != '\r';
        todos |= uchar(c);
    }
    if (!literal) {
        FBytes.resize(0);
        FPlanoLido->ConteudoCanonico(e, FBytes);
        p = FBytes.constData();
        n = FBytes.size();
        todos = 0;
        for (qsizetype i = 0; i < n; ++i)
            todos |= uchar(p[i]);
    }
    if (todos < 0x80) {
        FValor.resize(n);
        char16_t* o = reinterpret_cast<char16_t*>(FValor.data());
        for (qsizetype i = 0; i < n; ++i)
            o[i] = char16_t(uchar(p[i]));
    } else {
        FValor = QString::fromUtf8(p, n);
    }
    return vorq::TLeitorIndexado::ConteudoDeCampo(FValor);
}

namespace {
#if defined(__x86_64__)
// The rest of a needle (m >= 2) compared at each place of achados (a bit per place from i) where
// its first and last bytes are: the first place it is at, or -1.
inline qsizetype ConferirAchados(quint64 achados, const char* s, qsizetype i, const char* a, qsizetype m)
{
    for (; achados; achados &= achados - 1) {
        const qsizetype j = i + qsizetype(__builtin_ctzll(achados));
        if (std::memcmp(s + j + 1, a + 1, size_t(m - 2)) == 0)
            return j;
    }
    return -1;
}

// PrimeiroLugar's look 64 bytes at a time: whether the needle's first and last bytes are where they
// would be for a match at each of 64 places, at once; where both are, the rest compared. Returns
// the place, or -1 with i (the places looked at) where the rest is to be looked at byte by byte.
__attribute__((target("avx2"))) qsizetype PrimeiroLugarAvx2(const char* s, qsizetype n, const char* a, qsizetype m, qsizetype& i)
{
    const __m256i primeiro = _mm256_set1_epi8(a[0]), ultimo = _mm256_set1_epi8(a[m - 1]);
    for (i = 0; i + m - 1 + 64 <= n; i += 64) {
        const char* p = s + i;
        const __m256i x0 = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), primeiro);
        const __m256i y0 = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + m - 1)), ultimo);
        const __m256i x1 = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32)), primeiro);
        const __m256i y1 = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 + m - 1)), ultimo);
        const __m256i a0 = _mm256_and_si256(x0, y0), a1 = _mm256_and_si256(x1, y1);
        const __m256i ambos = _mm256_or_si256(a0, a1);
        if (_mm256_testz_si256(ambos, ambos))
            continue;
        const quint64 achados = quint64(uint32_t(_mm256_movemask_epi8(a0))) | (quint64(uint32_t(_mm256_movemask_epi8(a1))) << 32);
        if (const qsizetype j = ConferirAchados(achados, s, i, a, m); j >= 0)
            return j;
    }
    return -1;
}

qsizetype PrimeiroLugarSse2(const char* s, qsizetype n, const char* a, qsizetype m, qsizetype& i)
{
    const __m128i primeiro = _mm_set1_epi8(a[0]), ultimo = _mm_set1_epi8(a[m - 1]);
    for (i = 0; i + m - 1 + 32 <= n; i += 32) {
        const char* p = s + i;
        const __m128i x0 = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), primeiro);
        const __m128i y0 = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + m - 1)), ultimo);
        const __m128i x1 = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), primeiro);
        const __m128i y1 = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 + m - 1)), ultimo);
        const __m128i a0 = _mm_and_si128(x0, y0), a1 = _mm_and_si128(x1, y1);
        const int m0 = _mm_movemask_epi8(a0), m1 = _mm_movemask_epi8(a1);
        if ((m0 | m1) == 0)
            continue;
        if (const qsizetype j = ConferirAchados(quint64(uint32_t(m0)) | (quint64(uint32_t(m1)) << 16), s, i, a, m); j >= 0)
            return j;
    }
    return -1;
}
#endif

// Where agulha first occurs in texto (as memmem finds it); -1 when nowhere. A search for an
// attribute of the signature, at the end of a note of tens of kilobytes, looks at the whole note.
qsizetype PrimeiroLugar(QByteArrayView texto, QByteArrayView agulha)
{
    const char* s = texto.data();
    const qsizetype n = texto.size(), m = agulha.size();
    qsizetype i = 0;
#if defined(__x86_64__)
    if (m >= 2) {
        static const bool avx2 = __builtin_cpu_supports("avx2");
        const qsizetype j = avx2 ? PrimeiroLugarAvx2(s, n, agulha.data(), m, i) : PrimeiroLugarSse2(s, n, agulha.data(), m, i);
        if (j >= 0)
            return j;
    }
#endif
    // (the rest, shorter than a look: the places from i)
    if (m == 0 || n - i < m)
        return m == 0 ? 0 : -1;
    const void* p = memmem(s + i, size_t(n - i), agulha.data(), size_t(m));
    return p ? static_cast<const char*>(p) - s : -1;
}
} // namespace

QString IndicePlano::Atributo(const QString& atributo)
{
    // The text's way searches the group's text. An element's is its canonical text written on its
    // own, which may differ from the document's only by a namespace declaration on its start tag:
    // no attribute the reader asks for.
    if (FGrupo == kNenhum)
        return QString();
    if (FGrupo == kTexto) {
        // The text's way from its first occurrence on: the same value, the search looked at first.
        const QByteArray a = atributo.trimmed().toUtf8();
        if (a.isEmpty())
            return vorq::TLeitor::AtributoEm(QByteArrayView(FCanonico), atributo);
        const qsizetype p = PrimeiroLugar(QByteArrayView(FCanonico), QByteArrayView(a));
        return p < 0 ? QString() : vorq::TLeitor::AtributoEm(QByteArrayView(FCanonico).sliced(p), atributo);
    }
    FBytes.resize(0);
    FPlanoLido->Canonico(FGrupo, -1, FBytes);
    return vorq::TLeitor::AtributoEm(QByteArrayView(FBytes), atributo);
}

[[gnu::always_inline]] inline bool IndicePlano::AchadosDoPlano(const PlanoCampos& p, size_t n, int de, int ate) const
{
    // (each field's name is compared as the field is read: a field's element depends on its name
    // and the group's shape only)
    if (p.leitura != FLeitura || p.nomes.size() != n || p.forma.empty() || p.forma[0] >> 1 != ate - de)
        return false;
    const qint32* f = p.forma.data() + 1;
    const Elemento* el = FEl;
    if (!(p.forma[0] & 1)) {
        // Nothing passed over there: one form per element (one passed over here differs by its
        // form).
        for (int e = de; e < ate; ++e, ++f)
            if (*f != el[e].forma)
                return false;
        return true;
    }
    // The same walk over a group as large, step by step: the plan's forms last as long as it.
    for (int e = de; e < ate; ++e, ++f) {
        if (*f != el[e].forma)
            return false;
        if (el[e].Salto()) { // as large as the one passed over there
            if (*++f != el[e].ultimo - e)
                return false;
            e = el[e].ultimo - 1;
        }
    }
    return true;
}

void IndicePlano::GuardarPlano(PlanoCampos& p, const CampoLido* campos, const std::ptrdiff_t* lugares, size_t n, int de,
                               int ate)
{
    p.achado.resize(n);
    for (size_t i = 0; i < n; ++i)
        p.achado[i] = FAchado[i] >= 0 ? FAchado[i] - de : -1;
    p.forma.assign(1, (ate - de) * 2);
    for (int e = de; e < ate; ++e) {
        p.forma.push_back(FEl[size_t(e)].forma);
        if (FEl[size_t(e)].Salto()) {
            p.forma[0] |= 1;
            p.forma.push_back(FEl[size_t(e)].ultimo - e);
            e = FEl[size_t(e)].ultimo - 1;
        }
    }
    p.leitura = FLeitura;
    p.primeiro = campos[0].nome.grafia;
    p.ultimo = campos[n - 1].nome.grafia;
    p.nomes.resize(n);
    for (size_t i = 0; i < n; ++i)
        p.nomes[i] = (lugares ? lugares[i] >= 0 : campos[i].destino != nullptr) ? NumeroNoPlano(campos[i].nome) : -1;
    p.chaves.assign(n, 0);
    p.conversores.assign(n, nullptr);
    p.valores.assign(n, 0);
    p.textos.assign(n, QString());
}

void IndicePlano::LerCampos(const CampoLido* campos, size_t n, char* base, const std::ptrdiff_t* lugares, bool novo,
                             const CamposPorNome* porNome)
{
    using X = vorq::TLeitorIndexado;
    if (n == 0)
        return;
    if (gConferirNomesLidos) [[unlikely]]
        for (size_t i = 0; i < n; ++i)
            if (lugares ? lugares[i] >= 0 : campos[i].destino != nullptr)
                Conferir(0, campos[i].nome);
    // Where a field's value goes; null: a field not read (of other layout versions).
    const auto destinoDe = [campos, base, lugares](size_t i) -> void* {
        if (!lugares)
            return campos[i].destino;
        return lugares[i] >= 0 ? base + lugares[i] : nullptr;
    };
    // Each field's element: -1 when absent; a place in the group (after de) when found.
    const qint32* achados = nullptr;
    int de = 0;
    PlanoCampos* plano = nullptr;
    // An absent field, most of a list's: reset without a text to turn (an absent code's value is
    // the empty text's, kept below as any other code's). False for a field of a form that is not.
    const auto zerar = [](CampoLido::Forma forma, void* destino) {
        switch (forma) {
        case CampoLido::Texto:
        case CampoLido::Espacos:
            if (!static_cast<QString*>(destino)->isNull())
                *static_cast<QString*>(destino) = QString();
            return true;
        case CampoLido::Inteiro: *static_cast<int*>(destino) = 0; return true;
        case CampoLido::Double: {
            double& d = *static_cast<double*>(destino);
            if (d != 0 || std::signbit(d))
                d = 0;
            return true;
        }
        case CampoLido::Moeda: {
            Currency& d = *static_cast<Currency*>(destino);
            if (d.Valor().Unidades() != 0)
                d = Currency();
            return true;
        }
        default: return false;
        }
    };
    // The value of field i, present (or absent of a form zerar does not reset), as LeitorPlano's
    // calls turn it.
    // (dada: the code's key when the caller worked it out already, 0 otherwise)
    const auto ler = [&](size_t i, void* const destino, const qint32 e, quint64 dada = 0) {
        const CampoLido& c = campos[i];
        const QString& tag = c.nome.texto;
        if (e >= 0 && FEl[size_t(e)].literal) {
            // Plain ASCII as read: amounts and texts from the bytes, without widening them first.
            if (c.forma == CampoLido::Moeda) {
                *static_cast<Currency*>(destino) = X::ValorMoeda(ConteudoAscii(FEl[size_t(e)]), tag);
                return;
            }
            if (c.forma == CampoLido::Texto || c.forma == CampoLido::Espacos) {
                const QLatin1StringView b = ConteudoAscii(FEl[size_t(e)]);
                QString& d = *static_cast<QString*>(destino);
                if (!plano) {
                    d = QString::fromLatin1(b);
                    return;
                }
                plano->textos[i].Dar(b, d);
                return;
            }
        }
        const QStringView v = e >= 0 ? Conteudo(FEl[size_t(e)], e) : QStringView();
        const auto codigo = [&c, destino](bool&, const QString& texto) {
            c.gravar(destino, c.conv, texto);
            return 0;
        };
        quint64 chave = 0;
        if (plano && c.forma >= CampoLido::Codigo && c.forma <= CampoLido::CodigoDecimal) {
            // A code mostly repeats the item before's (its converter compares texts only): the
            // value it gave is written again.
            chave = dada != 0 ? dada : ChaveDoCodigo(v);
            if (chave != 0 && plano->chaves[i] == chave && plano->conversores[i] == c.conv) {
                std::memcpy(destino, &plano->valores[i], sizeof(int));
                return;
            }
        }
        // (the texts, numbers and amounts below are present: an absent one was reset above)
        switch (c.forma) {
        case CampoLido::Texto:
        case CampoLido::Espacos:
            *static_cast<QString*>(destino) = c.forma == CampoLido::Texto ? X::ValorStr(v) : v.toString();
            break;
        case CampoLido::Inteiro: {
            const qlonglong x = X::ValorInt(v, tag);
            *static_cast<int*>(destino) = (x > 2147483647LL || x < -2147483648LL) ? 0 : int(x);
            break;
        }
        case CampoLido::Double: *static_cast<double*>(destino) = X::ValorDouble(v, tag); break;
        case CampoLido::Moeda: *static_cast<Currency*>(destino) = X::ValorMoeda(v, tag); break;
        case CampoLido::Codigo: CodigoDe(v, codigo); break;
        case CampoLido::CodigoInteiro: {
            const qlonglong x = e >= 0 ? X::ValorInt(v, tag) : 0;
            ConverterInteiro((x > 2147483647LL || x < -2147483648LL) ? 0 : int(x), codigo);
            break;
        }
        case CampoLido::CodigoDecimal: {
            const double x = X::ValorDouble(v, tag);
            if (x > -1e15 && x < 1e15 && x == double(qint64(x)) && !(x == 0 && std::signbit(x))) {
                ConverterInteiro(qint64(x), codigo);
            } else {
                bool ok = false;
                codigo(ok, QString::number(x, 'g', 15));
            }
            break;
        }
        case CampoLido::Data:
        case CampoLido::DataHora: {
            const QVariant x = vorq::TLeitor::ConverterCampo(c.forma == CampoLido::Data ? tcDat : tcDatHor, tag, v.toString());
            QDateTime& d = *static_cast<QDateTime*>(destino);
            if (c.forma == CampoLido::Data)
                d = x.typeId() == QMetaType::QDate ? QDateTime(x.toDate(), QTime(0, 0)) : QDateTime();
            else
                d = x.typeId() == QMetaType::QDateTime ? x.toDateTime() : QDateTime();
            break;
        }
        }
        if (chave != 0) {
            plano->chaves[i] = chave;
            plano->conversores[i] = c.conv;
            std::memcpy(&plano->valores[i], destino, sizeof(int));
        }
    };
    // A field of a list made once, found at e (-1: absent) or read even when absent (a code, a
    // date): an amount, a number, a text or a code of plain ASCII, most of an item's fields, as ler
    // reads it, without widening it first.
    const auto lerAchado = [&](size_t i, void* const destino, const qint32 e, const CampoLido::Forma forma) {
        quint64 chave = 0;
        if (e >= 0 && FEl[size_t(e)].literal) {
            const QLatin1StringView b = ConteudoAscii(FEl[size_t(e)]);
            switch (forma) {
            case CampoLido::Moeda: *static_cast<Currency*>(destino) = X::ValorMoeda(b, campos[i].nome.texto); return;
            case CampoLido::Double: *static_cast<double*>(destino) = X::ValorDouble(b, campos[i].nome.texto); return;
            case CampoLido::Texto:
            case CampoLido::Espacos: plano->textos[i].Dar(b, *static_cast<QString*>(destino)); return;
            case CampoLido::Codigo:
            case CampoLido::CodigoInteiro:
            case CampoLido::CodigoDecimal: chave = ChaveDoCodigo(b); break;
            default: break;
            }
        } else if (e < 0 && forma >= CampoLido::Codigo && forma <= CampoLido::CodigoDecimal) {
            chave = ChaveDoCodigo(QLatin1StringView()); // (an absent code: the empty text's)
        }
        if (chave != 0 && plano->chaves[i] == chave && plano->conversores[i] == campos[i].conv) {
            std::memcpy(destino, &plano->valores[i], sizeof(int)); // (as ler writes it again)
            return;
        }
        ler(i, destino, e, chave);
    };
    if (porNome && porNome->numero >= 0 && FGrupo >= 0 && !gConferirNomesLidos) {
        // A list made once: the group's elements walked once, each one's field found by its name's
        // number, so the reading costs what the group holds (an item's groups hold a few of their
        // lists' many fields, and differ from item to item in which).
        if (FListas.size() <= size_t(porNome->numero))
            FListas.resize(size_t(porNome->numero) + 1);
        ListaLida& k = FListas[size_t(porNome->numero)];
        if (k.visto.size() != n) {
            k.visto.assign(n, 0);
            k.marca = 0;
            k.memoria.chaves.assign(n, 0);
            k.memoria.conversores.assign(n, nullptr);
            k.memoria.valores.assign(n, 0);
            k.memoria.textos.assign(n, QString());
        }
        if (++k.marca == 0) {
            std::fill(k.visto.begin(), k.visto.end(), 0);
            k.marca = 1;
        }
        plano = &k.memoria;
        const quint32 marca = k.marca;
        quint32* const visto = k.visto.data();
        const qint16* const campoDoNome = porNome->campo.data();
        const size_t nomes = porNome->campo.size();
        FAchadosDaLista.clear();
        bool foraDeOrdem = false;
        qint32 anterior = -1;
        for (int e = FGrupo, ate = FEl[size_t(FGrupo)].ultimo, faltam = porNome->lidos; faltam > 0 && e < ate; ++e) {
            const Elemento& el = FEl[size_t(e)];
            if (!el.Simples()) {
                if (el.Salto())
                    e = el.ultimo - 1;
                continue;
            }
            const size_t id = size_t(el.Nome());
            const qint32 f = id < nomes ? campoDoNome[id] : -1;
            if (f < 0 || visto[f] == marca)
                continue; // (a field's element is the first of its name)
            visto[f] = marca;
            --faltam;
            foraDeOrdem |= f < anterior;
            anterior = f;
            FAchadosDaLista.push_back({f, e});
        }
        if (foraDeOrdem) // (read in the list's order, as the other ways read it)
            std::sort(FAchadosDaLista.begin(), FAchadosDaLista.end(),
                      [](const Achado& x, const Achado& y) { return x.campo < y.campo; });
        if (!novo)
            for (const qint16 i : porNome->zeraveis)
                if (visto[i] != marca)
                    zerar(campos[i].forma, base + lugares[i]);
        // The fields found, and those absent read all the same (codes, dates), in the list's order.
        const qint16* s = porNome->sempre.data();
        const qint16* const fimSempre = s + porNome->sempre.size();
        for (const Achado& a : FAchadosDaLista) {
            for (; s != fimSempre && *s <= a.campo; ++s)
                if (visto[*s] != marca)
                    lerAchado(size_t(*s), base + lugares[*s], -1, campos[*s].forma);
            lerAchado(size_t(a.campo), base + lugares[a.campo], a.elemento, campos[a.campo].forma);
        }
        for (; s != fimSempre; ++s)
            if (visto[*s] != marca)
                lerAchado(size_t(*s), base + lugares[*s], -1, campos[*s].forma);
        return;
    }
    if (FGrupo >= 0 && FEl[size_t(FGrupo)].ultimo - FGrupo <= kMaiorGrupoPlano) {
        // The list is known by its first and last names' numbers and its length: the same place
        // wherever the program is loaded.
        const qint32 a = campos[0].nome.grafia, b = campos[n - 1].nome.grafia;
        const quint64 h = ((quint64(quint32(a)) ^ (quint64(quint32(b)) * 0x9E3779B97F4A7C15ull) ^ n) * 0xC2B2AE3D27D4EB4Full)
                          >> (64 - kBitsPlanos);
        PlanoCampos* livre = nullptr;
        for (size_t k = 0; k < kLugaresPorLista; ++k) {
            PlanoCampos& p = FPlanos[(size_t(h) + k) & (FPlanos.size() - 1)];
            if (p.leitura != FLeitura) {
                if (!livre)
                    livre = &p;
            } else if (p.primeiro == a && p.ultimo == b && p.nomes.size() == n) {
                plano = &p;
                break;
            }
        }
        if (!plano) // (every place tried taken by other lists: the first one's taken over)
            plano = livre ? livre : &FPlanos[size_t(h)];
        de = FGrupo;
        if (AchadosDoPlano(*plano, n, FGrupo, FEl[size_t(FGrupo)].ultimo))
            achados = plano->achado.data();
    }
    if (!achados) {
        FAchado.assign(n, -1);
        if (FGrupo != kNenhum) {
            // Each field's name marked with its place in the list, then the group walked once: a
            // field's element is the first one of its name without attributes (the field search's).
            if (FMarca.size() < size_t(FIx->QuantosNomes())) {
                FMarca.resize(size_t(FIx->QuantosNomes()), 0);
                FCampoDoNome.resize(size_t(FIx->QuantosNomes()), -1);
            }
            if (++FMarcaAtual == 0) {
                std::fill(FMarca.begin(), FMarca.end(), 0);
                FMarcaAtual = 1;
            }
            int procurados = 0;
            bool repetidos = false;
            for (size_t i = 0; i < n; ++i) {
                const int id = destinoDe(i) ? Id(campos[i].nome) : -1;
                if (id < 0)
                    continue;
                if (FMarca[size_t(id)] == FMarcaAtual) {
                    FAchado[i] = -2; // a name listed twice: the first one's element
                    repetidos = true;
                    continue;
                }
                FMarca[size_t(id)] = FMarcaAtual;
                FCampoDoNome[size_t(id)] = qint32(i);
                ++procurados;
            }
            const int inicio = FGrupo == kTexto ? 0 : FGrupo;
            const int ate = FGrupo == kTexto ? int(FQuantos) : FEl[size_t(FGrupo)].ultimo;
            for (int e = inicio; procurados > 0 && e < ate; ++e) {
                const Elemento& el = FEl[size_t(e)];
                if (!el.Simples() || FMarca[size_t(el.Nome())] != FMarcaAtual) {
                    if (el.Salto())
                        e = el.ultimo - 1;
                    continue;
                }
                qint32& achado = FAchado[size_t(FCampoDoNome[size_t(el.Nome())])];
                if (achado < 0) {
                    achado = e;
                    --procurados;
                }
            }
            if (repetidos)
                for (size_t i = 0; i < n; ++i)
                    if (FAchado[i] == -2)
                        FAchado[i] = FAchado[size_t(FCampoDoNome[size_t(Id(campos[i].nome))])];
        }
        if (plano) {
            GuardarPlano(*plano, campos, lugares, n, FGrupo, FEl[size_t(FGrupo)].ultimo);
            achados = plano->achado.data();
        } else {
            achados = FAchado.data();
            de = 0;
        }
    }
    if (plano) {
        // The plan's fields are this list's (a field kept for another list at this place is looked
        // for in the group again, and kept).
        for (size_t i = 0; i < n; ++i) {
            const CampoLido& c = campos[i];
            if (!destinoDe(i) || plano->nomes[i] == NumeroNoPlano(c.nome))
                continue;
            const int id = Id(c.nome);
            qint32 achado = -1;
            for (int k = de, ate = FEl[size_t(de)].ultimo; id >= 0 && k < ate && achado < 0; ++k)
                if (FEl[size_t(k)].Simples() && FEl[size_t(k)].Nome() == id)
                    achado = k - de;
                else if (FEl[size_t(k)].Salto())
                    k = FEl[size_t(k)].ultimo - 1;
            plano->nomes[i] = NumeroNoPlano(c.nome);
            plano->achado[i] = achado;
            plano->chaves[i] = 0;
        }
    }
    // The values in the list's order (an absent field's value is written only where the model
    // does not hold it already).
    for (size_t i = 0; i < n; ++i) {
        void* const destino = destinoDe(i);
        if (!destino)
            continue;
        const qint32 e = achados[i] >= 0 ? de + achados[i] : -1;
        if (e < 0 && zerar(campos[i].forma, destino))
            continue;
        ler(i, destino, e);
    }
}

void CamposPorNome::Montar(const CampoLido* campos, size_t n, const std::ptrdiff_t* lugares)
{
    static std::atomic<int> listas{0};
    numero = -1;
    lidos = 0;
    campo.clear();
    sempre.clear();
    zeraveis.clear();
    if (n >= 0x7fff)
        return;
    int maior = -1;
    std::vector<std::ptrdiff_t> feitos;
    for (size_t i = 0; i < n; ++i) {
        if (lugares[i] < 0)
            continue;
        if (campos[i].nome.id < 0)
            return; // a name outside the layout's: looked up per document
        maior = std::max(maior, campos[i].nome.id);
        feitos.push_back(lugares[i]);
    }
    std::sort(feitos.begin(), feitos.end());
    if (std::adjacent_find(feitos.begin(), feitos.end()) != feitos.end())
        return; // two fields of one place: read in the list's order, each in turn
    campo.assign(size_t(maior + 1), -1);
    for (size_t i = 0; i < n; ++i) {
        if (lugares[i] < 0)
            continue;
        qint16& c = campo[size_t(campos[i].nome.id)];
        if (c >= 0)
            return; // a name listed twice: the first one's element for both, by the other ways
        c = qint16(i);
        ++lidos;
        switch (campos[i].forma) {
        case CampoLido::Texto:
        case CampoLido::Espacos:
        case CampoLido::Inteiro:
        case CampoLido::Double:
        case CampoLido::Moeda: zeraveis.push_back(qint16(i)); break;
        default: sempre.push_back(qint16(i)); break;
        }
    }
    numero = listas.fetch_add(1);
}

QString IndicePlano::CNPJCPF()
{
    if (gConferirNomesLidos) [[unlikely]] { // (field searches as any other)
        Conferir(0, ZEL_NOME("CNPJ"));
        Conferir(0, ZEL_NOME("CPF"));
    }
    QString r = Str(Id(ZEL_NOME("CNPJ")));
    if (r.trimmed().isEmpty())
        r = Str(Id(ZEL_NOME("CPF")));
    return r;
}

} // namespace nfer

namespace {
// The note's Id and layout version, from infNFe's attributes as atributo(name) finds them.
template <class F>
void LerIdEVersao(TNFe& nfe, F atributo)
{
    nfe.infNFe.ID = atributo(QStringLiteral("Id="));
    // (a digit in it, without making the text of its digits)
    if (std::none_of(nfe.infNFe.ID.cbegin(), nfe.infNFe.ID.cend(), zel::texto::EhDigito))
        throw EVorqDFeException(QStringLiteral("Não encontrei o atributo: Id"));
    const QString versao = atributo(QStringLiteral("versao="));
    QString v = versao.trimmed();
    v.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double nVersao = 0;
    // Mostly written as the layouts write it ("4.00"): its hundredths over 100, the double nearest
    // it, as toDouble gives it, without the general parse.
    const qsizetype n = v.size();
    if ((n == 4 || n == 5) && v[n - 3] == u'.') {
        int centesimos = 0;
        ok = true;
        for (qsizetype i = 0; i < n; ++i)
            if (i != n - 3) {
                const unsigned d = unsigned(v[i].unicode()) - u'0';
                ok = ok && d <= 9;
                centesimos = centesimos * 10 + int(d);
            }
        if (ok)
            nVersao = centesimos / 100.0;
    }
    if (!ok)
        nVersao = v.toDouble(&ok);
    if (v.isEmpty() || !ok || nVersao == -1)
        throw EVorqDFeException(QStringLiteral("Não encontrei o atributo: versao"));
    nfe.infNFe.SetVersao(nVersao);
}
} // namespace

TNFeR::TNFeR(TNFe& owner) : FNFe(owner), FLeitor(std::make_unique<vorq::TLeitor>()) {}
TNFeR::~TNFeR()
{
    vorq::TLeitorIndexado::Devolver(std::move(FIndice));
    if (FPlano && FPlano->Soltar())
        vorq::TGuardadosDaLinha<IndicePlano>::Guardar(FPlano);
}

bool TNFeR::LerXml()
{
    vorq::TLeitor& L = *FLeitor;
    // Comments and processing instructions are not part of the note (nor of what its signature
    // covers), and no tag is read inside CDATA: every search below, the reader's and this
    // file's own, works on the text without them. A text the index takes holds none of them
    // (see TLeitorIndexado): it is read as it is, without a pass to look for them.
    bool indexado = false;
    if (!SomentePorTexto) {
        if (!FIndice)
            FIndice = vorq::TLeitorIndexado::Emprestar();
        indexado = FIndice->Montar(L.Arquivo);
    }
    if (indexado) {
        L.ArquivoParaLeitura();
    } else {
        const QString bruto = L.Arquivo;
        L.LimparArquivo();
        if (!SomentePorTexto && !(L.Arquivo.constData() == bruto.constData() && L.Arquivo.size() == bruto.size()))
            indexado = FIndice->Montar(L.Arquivo);
    }
    const QChar aspas = L.Arquivo.contains(QLatin1String("versao=\"")) ? QLatin1Char('"') : QLatin1Char('\'');
    LerIdEVersao(FNFe, [&L](const QString& atributo) {
        L.Grupo = L.Arquivo;
        return L.rAtributo(atributo, QStringLiteral("infNFe")).toString();
    });

    const QString texto = L.Arquivo;
    // The index stands for the text scans only when it answers them exactly: a text with forms
    // it does not take (see TLeitorIndexado), or items LerDet would cut otherwise, is scanned.
    FLidoPeloIndice = indexado && ItensNoIndice(texto, aspas);
    if (FLidoPeloIndice) {
        LeitorIndice R{*FIndice};
        LerCorpo(R, texto, aspas);
    } else {
        LeitorTexto R{L};
        LerCorpo(R, texto, aspas);
    }
    return true;
}

bool TNFeR::LerPlano(const vorq::TDocumentoPlano& plano, const QByteArray& canonico)
{
    if (!FPlano) // one read with before, its buffers and names kept
        FPlano = vorq::TGuardadosDaLinha<IndicePlano>::Tirar();
    if (!FPlano->Montar(plano, canonico))
        return false;
    LerIdEVersao(FNFe, [&canonico](const QString& atributo) {
        return vorq::TLeitor::AtributoEm(QByteArrayView(canonico), atributo, QStringLiteral("infNFe"));
    });
    LeitorPlano R{*FPlano};
    LerCorpo(R, QString(), QLatin1Char('"')); // the items are the index's own
    return true;
}

template <class R>
void TNFeR::LerCorpo(R& L, const QString& texto, QChar aspas)
{
    LerIde(L);
    LerEmit(L);
    LerAvulsa(L);
    LerDest(L);
    LerLocais(L);
    LerAutXML(L);
    LerDet(L, texto, aspas);
    LerTotal(L);
    LerTransp(L);
    LerCobr(L);
    LerPag(L);
    LerInfAdic(L);
    LerExportaCompraCana(L);
    LerAssinaturaSuplProt(L);
}

template <class R>
void TNFeR::LerIde(R& L)
{
    if (!L.Extrai(1, ZEL_NOME("ide")))
        return;
    TIde& ide = FNFe.Ide;
    const double ver = FNFe.infNFe.Versao() + 1e-6;
    ide.cUF = I(L, ZEL_NOME("cUF"));
    ide.cNF = I(L, ZEL_NOME("cNF"));
    if (ide.cNF == 0)
        ide.cNF = -2;
    ide.natOp = S(L, ZEL_NOME("natOp"));
    ide.indPag = C(L, ZEL_NOME("indPag"), StrParaIndicadorPagamento);
    ide.modelo = I(L, ZEL_NOME("mod"));
    ide.serie = I(L, ZEL_NOME("serie"));
    ide.nNF = I(L, ZEL_NOME("nNF"));
    if (ver >= 3.00) {
        ide.dEmi = DH(L, ZEL_NOME("dhEmi"));
        ide.dSaiEnt = DH(L, ZEL_NOME("dhSaiEnt"));
    } else {
        ide.dEmi = Dt(L, ZEL_NOME("dEmi"));
        ide.dSaiEnt = Dt(L, ZEL_NOME("dSaiEnt"));
        ide.hSaiEnt = H(L, ZEL_NOME("hSaiEnt"));
    }
    ide.tpNF = C(L, ZEL_NOME("tpNF"), StrParaTipoNFe);
    if (ver >= 3.00)
        ide.idDest = C(L, ZEL_NOME("idDest"), StrParaDestinoOperacao);
    ide.cMunFG = I(L, ZEL_NOME("cMunFG"));
    ide.tpImp = C(L, ZEL_NOME("tpImp"), StrParaTipoImpressao);
    ide.tpEmis = C(L, ZEL_NOME("tpEmis"), StrParaTipoEmissao);
    ide.cDV = I(L, ZEL_NOME("cDV"));
    ide.tpAmb = C(L, ZEL_NOME("tpAmb"), StrParaTipoAmbiente);
    ide.finNFe = C(L, ZEL_NOME("finNFe"), StrParaFinalidadeNFe);
    if (ver >= 3.00) {
        ide.indFinal = C(L, ZEL_NOME("indFinal"), StrParaConsumidorFinal);
        ide.indPres = C(L, ZEL_NOME("indPres"), StrParaPresencaComprador);
    }
    ide.procEmi = C(L, ZEL_NOME("procEmi"), StrParaProcessoEmissao);
    ide.verProc = S(L, ZEL_NOME("verProc"));
    ide.dhCont = DH(L, ZEL_NOME("dhCont"));
    ide.xJust = S(L, ZEL_NOME("xJust"));

    ide.NFref.Clear();
    for (int i = 1; L.Extrai(2, ZEL_NOME("NFref"), i); ++i) {
        TNFrefCollectionItem& r = ide.NFref.Add();
        r.refNFe = E(L, ZEL_NOME("refNFe"));
        r.refCTe = E(L, ZEL_NOME("refCTe"));
        const auto grupoRef = L.Grupo();
        if (L.Extrai(3, ZEL_NOME("refNF"))) {
            r.RefNF.cUF = I(L, ZEL_NOME("cUF"));
            r.RefNF.AAMM = E(L, ZEL_NOME("AAMM"));
            r.RefNF.CNPJ = E(L, ZEL_NOME("CNPJ"));
            r.RefNF.modelo = I(L, ZEL_NOME("mod"));
            r.RefNF.serie = I(L, ZEL_NOME("serie"));
            r.RefNF.nNF = I(L, ZEL_NOME("nNF"));
        }
        L.SetGrupo(grupoRef);
        if (L.Extrai(3, ZEL_NOME("refNFP"))) {
            r.RefNFP.cUF = I(L, ZEL_NOME("cUF"));
            r.RefNFP.AAMM = E(L, ZEL_NOME("AAMM"));
            r.RefNFP.CNPJCPF = L.CNPJCPF();
            r.RefNFP.IE = E(L, ZEL_NOME("IE"));
            r.RefNFP.modelo = QString::number(I(L, ZEL_NOME("mod")));
            r.RefNFP.serie = I(L, ZEL_NOME("serie"));
            r.RefNFP.nNF = I(L, ZEL_NOME("nNF"));
        }
        L.SetGrupo(grupoRef);
        r.RefECF.modelo = C(L, ZEL_NOME("mod"), StrParaECFModRef);
        r.RefECF.nECF = S(L, ZEL_NOME("nECF"));
        r.RefECF.nCOO = S(L, ZEL_NOME("nCOO"));
    }
}

namespace {
template <class R>
void LerEndereco(R& L, TEndereco& a)
{
    a.xLgr = S(L, ZEL_NOME("xLgr"));
    a.nro = S(L, ZEL_NOME("nro"));
    a.xCpl = S(L, ZEL_NOME("xCpl"));
    a.xBairro = S(L, ZEL_NOME("xBairro"));
    a.cMun = I(L, ZEL_NOME("cMun"));
    a.xMun = S(L, ZEL_NOME("xMun"));
    a.UF = S(L, ZEL_NOME("UF"));
    a.CEP = I(L, ZEL_NOME("CEP"));
    a.cPais = I(L, ZEL_NOME("cPais"));
    if (a.cPais == 0)
        a.cPais = 1058;
    a.xPais = S(L, ZEL_NOME("xPais"));
    if (a.xPais.isEmpty())
        a.xPais = QStringLiteral("BRASIL");
    a.fone = S(L, ZEL_NOME("fone"));
}
} // namespace

template <class R>
void TNFeR::LerEmit(R& L)
{
    if (!L.Extrai(1, ZEL_NOME("emit")))
        return;
    TEmit& e = FNFe.Emit;
    e.CNPJCPF = L.CNPJCPF();
    e.xNome = S(L, ZEL_NOME("xNome"));
    e.xFant = S(L, ZEL_NOME("xFant"));
    e.IE = S(L, ZEL_NOME("IE"));
    e.IEST = S(L, ZEL_NOME("IEST"));
    e.IM = S(L, ZEL_NOME("IM"));
    e.CNAE = S(L, ZEL_NOME("CNAE"));
    e.CRT = C(L, ZEL_NOME("CRT"), StrParaCRT);
    if (L.Extrai(2, ZEL_NOME("enderEmit")))
        LerEndereco(L, e.EnderEmit);
}

template <class R>
void TNFeR::LerAvulsa(R& L)
{
    if (!L.Extrai(1, ZEL_NOME("avulsa")))
        return;
    TAvulsa& a = FNFe.Avulsa;
    a.CNPJ = S(L, ZEL_NOME("CNPJ"));
    a.xOrgao = S(L, ZEL_NOME("xOrgao"));
    a.matr = S(L, ZEL_NOME("matr"));
    a.xAgente = S(L, ZEL_NOME("xAgente"));
    a.fone = S(L, ZEL_NOME("fone"));
    a.UF = S(L, ZEL_NOME("UF"));
    a.nDAR = S(L, ZEL_NOME("nDAR"));
    a.dEmi = Dt(L, ZEL_NOME("dEmi"));
    a.vDAR = D(L, ZEL_NOME("vDAR"));
    a.repEmi = S(L, ZEL_NOME("repEmi"));
    a.dPag = Dt(L, ZEL_NOME("dPag"));
}

template <class R>
void TNFeR::LerDest(R& L)
{
    TDest& d = FNFe.Dest;
    if (!L.Extrai(1, ZEL_NOME("dest"))) {
        d.indIEDest = inNaoContribuinte;
        return;
    }
    const double ver = FNFe.infNFe.Versao() + 1e-6;
    d.CNPJCPF = L.CNPJCPF();
    if (ver >= 3.00)
        d.idEstrangeiro = S(L, ZEL_NOME("idEstrangeiro"));
    d.xNome = S(L, ZEL_NOME("xNome"));
    if (ver >= 3.00)
        d.indIEDest = C(L, ZEL_NOME("indIEDest"), StrParaIndIEDest);
    d.IE = S(L, ZEL_NOME("IE"));
    d.ISUF = S(L, ZEL_NOME("ISUF"));
    if (ver >= 3.00)
        d.IM = S(L, ZEL_NOME("IM"));
    d.Email = S(L, ZEL_NOME("email"));
    if (L.Extrai(2, ZEL_NOME("enderDest")))
        LerEndereco(L, d.EnderDest);
}

template <class R>
void TNFeR::LerLocais(R& L)
{
    auto local = [&L](Nome tag, TLocal& r) {
        if (!L.Extrai(1, tag))
            return;
        r.CNPJCPF = L.CNPJCPF();
        r.xLgr = S(L, ZEL_NOME("xLgr"));
        r.nro = S(L, ZEL_NOME("nro"));
        r.xCpl = S(L, ZEL_NOME("xCpl"));
        r.xBairro = S(L, ZEL_NOME("xBairro"));
        r.cMun = I(L, ZEL_NOME("cMun"));
        r.xMun = S(L, ZEL_NOME("xMun"));
        r.UF = S(L, ZEL_NOME("UF"));
    };
    local(ZEL_NOME("retirada"), FNFe.Retirada);
    local(ZEL_NOME("entrega"), FNFe.Entrega);
}

template <class R>
void TNFeR::LerAutXML(R& L)
{
    FNFe.autXML.Clear();
    for (int i = 1; L.Extrai(1, ZEL_NOME("autXML"), i); ++i)
        FNFe.autXML.Add().CNPJCPF = L.CNPJCPF();
}

template <class R>
void TNFeR::LerTotal(R& L)
{
    if (!L.Extrai(1, ZEL_NOME("total")))
        return;
    if (L.Extrai(2, ZEL_NOME("ICMSTot"))) {
        TICMSTot& t = FNFe.Total.ICMSTot;
        t.vBC = D(L, ZEL_NOME("vBC"));
        t.vICMS = D(L, ZEL_NOME("vICMS"));
        t.vICMSDeson = D(L, ZEL_NOME("vICMSDeson"));
        t.vFCPUFDest = D(L, ZEL_NOME("vFCPUFDest"));
        t.vICMSUFDest = D(L, ZEL_NOME("vICMSUFDest"));
        t.vICMSUFRemet = D(L, ZEL_NOME("vICMSUFRemet"));
        t.vFCP = D(L, ZEL_NOME("vFCP"));
        t.vBCST = D(L, ZEL_NOME("vBCST"));
        t.vST = D(L, ZEL_NOME("vST"));
        t.vFCPST = D(L, ZEL_NOME("vFCPST"));
        t.vFCPSTRet = D(L, ZEL_NOME("vFCPSTRet"));
        t.vProd = D(L, ZEL_NOME("vProd"));
        t.vFrete = D(L, ZEL_NOME("vFrete"));
        t.vSeg = D(L, ZEL_NOME("vSeg"));
        t.vDesc = D(L, ZEL_NOME("vDesc"));
        t.vII = D(L, ZEL_NOME("vII"));
        t.vIPI = D(L, ZEL_NOME("vIPI"));
        t.vIPIDevol = D(L, ZEL_NOME("vIPIDevol"));
        t.vPIS = D(L, ZEL_NOME("vPIS"));
        t.vCOFINS = D(L, ZEL_NOME("vCOFINS"));
        t.vOutro = D(L, ZEL_NOME("vOutro"));
        t.vNF = D(L, ZEL_NOME("vNF"));
        t.vTotTrib = D(L, ZEL_NOME("vTotTrib"));
        // The monophase fuel totals (layout of 2023).
        LerDecimais(L, {
            {ZEL_NOME("qBCMono"), &t.qBCMono},
            {ZEL_NOME("vICMSMono"), &t.vICMSMono},
            {ZEL_NOME("qBCMonoReten"), &t.qBCMonoReten},
            {ZEL_NOME("vICMSMonoReten"), &t.vICMSMonoReten},
            {ZEL_NOME("qBCMonoRet"), &t.qBCMonoRet},
            {ZEL_NOME("vICMSMonoRet"), &t.vICMSMonoRet},
        });
    }
    if (L.Extrai(2, ZEL_NOME("ISSQNtot"))) {
        TISSQNtot& s = FNFe.Total.ISSQNtot;
        s.vServ = D(L, ZEL_NOME("vServ"));
        s.vBC = D(L, ZEL_NOME("vBC"));
        s.vISS = D(L, ZEL_NOME("vISS"));
        s.vPIS = D(L, ZEL_NOME("vPIS"));
        s.vCOFINS = D(L, ZEL_NOME("vCOFINS"));
        if (FNFe.infNFe.Versao() + 1e-6 >= 3.00) {
            s.dCompet = Dt(L, ZEL_NOME("dCompet"));
            s.vDeducao = D(L, ZEL_NOME("vDeducao"));
            s.vOutro = D(L, ZEL_NOME("vOutro"));
            s.vDescIncond = D(L, ZEL_NOME("vDescIncond"));
            s.vDescCond = D(L, ZEL_NOME("vDescCond"));
            s.vISSRet = D(L, ZEL_NOME("vISSRet"));
            s.cRegTrib = C(L, ZEL_NOME("cRegTrib"), StrParaRegTribISSQN);
        }
    }
    if (L.Extrai(2, ZEL_NOME("retTrib"))) {
        TretTrib& r = FNFe.Total.retTrib;
        r.vRetPIS = D(L, ZEL_NOME("vRetPIS"));
        r.vRetCOFINS = D(L, ZEL_NOME("vRetCOFINS"));
        r.vRetCSLL = D(L, ZEL_NOME("vRetCSLL"));
        r.vBCIRRF = D(L, ZEL_NOME("vBCIRRF"));
        r.vIRRF = D(L, ZEL_NOME("vIRRF"));
        r.vBCRetPrev = D(L, ZEL_NOME("vBCRetPrev"));
        r.vRetPrev = D(L, ZEL_NOME("vRetPrev"));
    }
}

template <class R>
void TNFeR::LerTransp(R& L)
{
    if (!L.Extrai(1, ZEL_NOME("transp")))
        return;
    TTransp& t = FNFe.Transp;
    t.modFrete = C(L, ZEL_NOME("modFrete"), StrParaModalidadeFrete);
    t.vagao = S(L, ZEL_NOME("vagao"));
    t.balsa = S(L, ZEL_NOME("balsa"));
    if (L.Extrai(2, ZEL_NOME("transporta"))) {
        TTransporta& tr = t.Transporta;
        tr.CNPJCPF = L.CNPJCPF();
        tr.xNome = S(L, ZEL_NOME("xNome"));
        tr.IE = S(L, ZEL_NOME("IE"));
        tr.xEnder = S(L, ZEL_NOME("xEnder"));
        tr.xMun = S(L, ZEL_NOME("xMun"));
        tr.UF = S(L, ZEL_NOME("UF"));
    }
    if (L.Extrai(2, ZEL_NOME("retTransp"))) {
        TretTransp& r = t.retTransp;
        r.vServ = D(L, ZEL_NOME("vServ"));
        r.vBCRet = D(L, ZEL_NOME("vBCRet"));
        r.pICMSRet = D(L, ZEL_NOME("pICMSRet"));
        r.vICMSRet = D(L, ZEL_NOME("vICMSRet"));
        r.CFOP = E(L, ZEL_NOME("CFOP"));
        r.cMunFG = InteiroObrigatorio(S(L, ZEL_NOME("cMunFG")), QStringLiteral("cMunFG"));
    }
    if (L.Extrai(2, ZEL_NOME("veicTransp"))) {
        t.veicTransp.placa = S(L, ZEL_NOME("placa"));
        t.veicTransp.UF = S(L, ZEL_NOME("UF"));
        t.veicTransp.RNTC = S(L, ZEL_NOME("RNTC"));
    }
    t.Reboque.Clear();
    for (int i = 1; L.Extrai(2, ZEL_NOME("reboque"), i); ++i) {
        TreboqueCollectionItem& r = t.Reboque.Add();
        r.placa = S(L, ZEL_NOME("placa"));
        r.UF = S(L, ZEL_NOME("UF"));
        r.RNTC = S(L, ZEL_NOME("RNTC"));
    }
    t.Vol.Clear();
    for (int i = 1; L.Extrai(2, ZEL_NOME("vol"), i); ++i) {
        TVolCollectionItem& v = t.Vol.Add();
        v.qVol = I(L, ZEL_NOME("qVol"));
        v.esp = S(L, ZEL_NOME("esp"));
        v.marca = S(L, ZEL_NOME("marca"));
        v.nVol = S(L, ZEL_NOME("nVol"));
        v.pesoL = D(L, ZEL_NOME("pesoL"));
        v.pesoB = D(L, ZEL_NOME("pesoB"));
        for (int j = 1; L.Extrai(3, ZEL_NOME("lacres"), j); ++j)
            v.Lacres.Add().nLacre = S(L, ZEL_NOME("nLacre"));
    }
}

template <class R>
void TNFeR::LerCobr(R& L)
{
    if (!L.Extrai(1, ZEL_NOME("cobr")))
        return;
    TCobr& c = FNFe.Cobr;
    if (L.Extrai(1, ZEL_NOME("fat"))) {
        c.Fat.nFat = S(L, ZEL_NOME("nFat"));
        c.Fat.vOrig = D(L, ZEL_NOME("vOrig"));
        c.Fat.vDesc = D(L, ZEL_NOME("vDesc"));
        c.Fat.vLiq = D(L, ZEL_NOME("vLiq"));
    }
    c.Dup.Clear();
    for (int i = 1; L.Extrai(1, ZEL_NOME("dup"), i); ++i) {
        TDupCollectionItem& d = c.Dup.Add();
        d.nDup = S(L, ZEL_NOME("nDup"));
        d.dVenc = Dt(L, ZEL_NOME("dVenc"));
        d.vDup = D(L, ZEL_NOME("vDup"));
    }
}

template <class R>
void TNFeR::LerPag(R& L)
{
    const double ver = FNFe.infNFe.Versao() + 1e-6;
    if (ver < 3.00)
        return;
    TpagCollection& pag = FNFe.pag;
    pag.Clear();
    const NomeLido* tagItem = &ZEL_NOME("pag");
    if (ver >= 4.00) {
        if (L.Extrai(1, ZEL_NOME("pag")))
            pag.vTroco = D(L, ZEL_NOME("vTroco"));
        tagItem = &ZEL_NOME("detPag");
    }
    for (int i = 1; L.Extrai(1, *tagItem, i); ++i) {
        TpagCollectionItem& p = pag.Add();
        if (ver >= 4.00)
            p.indPag = C(L, ZEL_NOME("indPag"), StrParaIndicadorPagamento);
        p.tPag = C(L, ZEL_NOME("tPag"), StrParaFormaPagamento);
        p.vPag = D(L, ZEL_NOME("vPag"));
        if (L.Extrai(2, ZEL_NOME("card"))) {
            p.tpIntegra = C(L, ZEL_NOME("tpIntegra"), StrParaTpIntegra);
            p.CNPJ = S(L, ZEL_NOME("CNPJ"));
            p.tBand = C(L, ZEL_NOME("tBand"), StrParaBandeiraCartao);
            p.cAut = S(L, ZEL_NOME("cAut"));
        }
    }
}

template <class R>
void TNFeR::LerInfAdic(R& L)
{
    if (!L.Extrai(1, ZEL_NOME("infAdic")))
        return;
    TInfAdic& a = FNFe.InfAdic;
    a.infAdFisco = S(L, ZEL_NOME("infAdFisco"));
    a.infCpl = S(L, ZEL_NOME("infCpl"));
    auto obs = [&L](Nome tag, TobsContCollection& lista) {
        lista.Clear();
        for (int i = 1; L.Extrai(2, tag, i); ++i) {
            TobsCollectionItem& o = lista.Add();
            o.xCampo = L.Atributo(QStringLiteral("xCampo="));
            o.xTexto = S(L, ZEL_NOME("xTexto"));
        }
    };
    obs(ZEL_NOME("obsCont"), a.obsCont);
    obs(ZEL_NOME("obsFisco"), a.obsFisco);
    a.procRef.Clear();
    for (int i = 1; L.Extrai(2, ZEL_NOME("procRef"), i); ++i) {
        TprocRefCollectionItem& p = a.procRef.Add();
        p.nProc = S(L, ZEL_NOME("nProc"));
        p.indProc = C(L, ZEL_NOME("indProc"), StrParaIndicadorProcesso);
    }
}

template <class R>
void TNFeR::LerExportaCompraCana(R& L)
{
    if (L.Extrai(1, ZEL_NOME("exporta"))) {
        TExporta& e = FNFe.exporta;
        e.UFembarq = S(L, ZEL_NOME("UFEmbarq"));
        e.xLocEmbarq = S(L, ZEL_NOME("xLocEmbarq"));
        e.UFSaidaPais = S(L, ZEL_NOME("UFSaidaPais"));
        e.xLocExporta = S(L, ZEL_NOME("xLocExporta"));
        e.xLocDespacho = S(L, ZEL_NOME("xLocDespacho"));
    }
    if (L.Extrai(1, ZEL_NOME("compra"))) {
        FNFe.compra.xNEmp = S(L, ZEL_NOME("xNEmp"));
        FNFe.compra.xPed = S(L, ZEL_NOME("xPed"));
        FNFe.compra.xCont = S(L, ZEL_NOME("xCont"));
    }
    if (L.Extrai(1, ZEL_NOME("cana"))) {
        TCana& c = FNFe.cana;
        c.safra = S(L, ZEL_NOME("safra"));
        c.ref = S(L, ZEL_NOME("ref"));
        c.qTotMes = D(L, ZEL_NOME("qTotMes"));
        c.qTotAnt = D(L, ZEL_NOME("qTotAnt"));
        c.qTotGer = D(L, ZEL_NOME("qTotGer"));
        c.vFor = D(L, ZEL_NOME("vFor"));
        c.vTotDed = D(L, ZEL_NOME("vTotDed"));
        c.vLiqFor = D(L, ZEL_NOME("vLiqFor"));
        c.fordia.Clear();
        for (int i = 1; L.Extrai(2, ZEL_NOME("forDia"), i); ++i) {
            TForDiaCollectionItem& f = c.fordia.Add();
            f.dia = InteiroObrigatorio(L.Atributo(QStringLiteral("dia=")), QStringLiteral("forDia dia"));
            f.qtde = D(L, ZEL_NOME("qtde"));
        }
        L.Extrai(1, ZEL_NOME("cana"));
        c.deduc.Clear();
        for (int i = 1; L.Extrai(2, ZEL_NOME("deduc"), i); ++i) {
            TDeducCollectionItem& d = c.deduc.Add();
            d.xDed = S(L, ZEL_NOME("xDed"));
            d.vDed = D(L, ZEL_NOME("vDed"));
        }
    }
}

template <class R>
void TNFeR::LerAssinaturaSuplProt(R& L)
{
    L.GrupoDoArquivo();
    TNFeSignature& s = FNFe.signature;
    s.URI = L.Atributo(QStringLiteral("Reference URI="));
    s.DigestValue = S(L, ZEL_NOME("DigestValue"));
    s.SignatureValue = S(L, ZEL_NOME("SignatureValue"));
    s.X509Certificate = S(L, ZEL_NOME("X509Certificate"));

    if (L.Extrai(1, ZEL_NOME("infNFeSupl"))) {
        QString qr = S(L, ZEL_NOME("qrCode"));
        const int a = qr.indexOf(QLatin1String("<![CDATA["));
        if (a >= 0)
            qr.remove(a, 9);
        const int b = qr.indexOf(QLatin1String("]]>"));
        if (b >= 0)
            qr.remove(b, 3);
        FNFe.infNFeSupl.qrCode = qr;
        FNFe.infNFeSupl.urlChave = S(L, ZEL_NOME("urlChave"));
    }
    if (L.Extrai(1, ZEL_NOME("protNFe"))) {
        TProcNFe& p = FNFe.procNFe;
        p.tpAmb = C(L, ZEL_NOME("tpAmb"), StrParaTipoAmbiente);
        p.verAplic = S(L, ZEL_NOME("verAplic"));
        p.chNFe = S(L, ZEL_NOME("chNFe"));
        p.dhRecbto = DH(L, ZEL_NOME("dhRecbto"));
        p.nProt = S(L, ZEL_NOME("nProt"));
        p.digVal = S(L, ZEL_NOME("digVal"));
        p.cStat = I(L, ZEL_NOME("cStat"));
        p.xMotivo = S(L, ZEL_NOME("xMotivo"));
    }
}
