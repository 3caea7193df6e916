#include "fiscal_toolkit/security/indice_leitura.h"

#include "fiscal_toolkit/security/leiaute_assinado.h"

#include <algorithm>
#include <set>

namespace vorq {

namespace {

// Bytes of text the canonical text does not write as they are read, or that are not ASCII.
struct TForaDoLiteral {
    uchar tabela[256] = {};
    constexpr TForaDoLiteral()
    {
        for (int c = 0x80; c < 256; ++c)
            tabela[c] = 1;
        tabela[uchar('<')] = tabela[uchar('&')] = tabela[uchar('>')] = tabela[uchar('\r')] = 1;
    }
};
constexpr TForaDoLiteral kForaDoLiteral;

bool gPassarGruposSemBusca = true;

} // namespace

bool TextoLiteral(const char* p, qsizetype n)
{
    uchar fora = 0;
    for (qsizetype i = 0; i < n; ++i)
        fora |= kForaDoLiteral.tabela[uchar(p[i])];
    return fora == 0;
}

const std::vector<QByteArray>& LidosForaDoAssinado()
{
    static const std::vector<QByteArray> deFora = {"CSTAT", "DHRECBTO", "DIGVAL", "XMOTIVO", "QRCODE", "URLCHAVE",
                                                   "NPROT", "CHNFE", "TPAMB", "VERAPLIC"};
    return deFora;
}

TNomesDaLeitura::TNomesDaLeitura() : nomes(leiaute::NomesDoLeiaute())
{
    for (int g = 0; g < nomes.Quantos(); ++g) {
        total.push_back(nomes.Nome(g).startsWith("total"));
        const QByteArray m = nomes.Nome(g).toByteArray().toUpper();
        const int k = maiusculas.Adicionar(m);
        if (size_t(k) == semCaixaDaMaiuscula.size())
            semCaixaDaMaiuscula.push_back(g);
        semCaixa.push_back(semCaixaDaMaiuscula[size_t(k)]);
    }
    lido.assign(size_t(nomes.Quantos()), 0);
    std::vector<const std::vector<QByteArray>*> listas = {&leiaute::LidosNoDocumento(), &LidosForaDoAssinado()};
    for (const leiaute::Grupo* grupo : leiaute::GruposDoLeiaute())
        listas.push_back(&grupo->lidos);
    for (int g = 0; g < nomes.Quantos(); ++g) {
        bool l = leiaute::ComecaComoTotal(nomes.Nome(g));
        for (size_t i = 0; !l && i < listas.size(); ++i)
            l = leiaute::EntreOsLidos(*listas[i], nomes.Nome(g));
        if (l)
            lido[size_t(semCaixa[size_t(g)])] = 1;
    }
}

const TNomesDaLeitura& NomesDaLeitura()
{
    static const TNomesDaLeitura n;
    return n;
}

TAlcanceDasBuscas::TAlcanceDasBuscas()
{
    namespace lt = leiaute;
    const std::vector<const lt::Grupo*> todos = lt::GruposDoLeiaute();
    std::set<const lt::Grupo*> cortados; // (as the table marks them: a group marked read anywhere)
    for (const lt::Grupo* g : todos)
        for (const lt::Filho& f : g->filhos)
            if ((f.lido || f.lidoNoDocumento) && f.grupo)
                cortados.insert(f.grupo);
    const auto maiuscula = [](QByteArrayView n) { return n.toByteArray().toUpper(); };
    documento.campos = lt::LidosNoDocumento();
    for (const QByteArray& n : LidosForaDoAssinado())
        documento.campos.push_back(n);
    // What a group a reader cuts out is searched for: the read marks down to the next group cut
    // out (as the table gathers them); a name marked only on groups there is searched as a group.
    for (const lt::Grupo* g : todos) {
        if (g->lidos.empty())
            continue;
        std::vector<std::pair<QByteArray, bool>> marcas; // name, whether a field
        const auto regiao = [&](const auto& self, const lt::Grupo& x, int fundo) -> void {
            for (const lt::Filho& f : x.filhos) {
                if (f.lido)
                    marcas.push_back({f.nome, f.grupo == nullptr});
                if (f.grupo && !cortados.count(f.grupo) && fundo < 32)
                    self(self, *f.grupo, fundo + 1);
            }
        };
        regiao(regiao, *g, 0);
        Busca& b = porGrupo[g];
        for (const QByteArray& l : g->lidos) {
            bool soGrupos = false;
            for (const auto& [nome, campo] : marcas)
                if (maiuscula(nome) == l) {
                    if (campo) {
                        soGrupos = false;
                        break;
                    }
                    soGrupos = true;
                }
            if (!soGrupos) {
                b.campos.push_back(l); // (a name not marked there too: any search of it)
                continue;
            }
            for (const auto& [nome, campo] : marcas)
                if (maiuscula(nome) == l && std::find(b.grupos.begin(), b.grupos.end(), nome) == b.grupos.end())
                    b.grupos.push_back(nome);
        }
    }
    // Every name that may stand inside a group (exactly and in capitals), and whether a group
    // a reader cuts out may.
    struct Conteudo {
        std::set<QByteArray> exatos, maiusculos;
        bool cortado = false;
    };
    std::map<const lt::Grupo*, Conteudo> conteudos;
    const auto conteudo = [&](const auto& self, const lt::Grupo* g, int fundo) -> const Conteudo& {
        if (const auto i = conteudos.find(g); i != conteudos.end())
            return i->second;
        Conteudo c;
        c.cortado = fundo >= 32; // (no table is that deep: held as holding anything)
        for (const lt::Filho& f : g->filhos) {
            c.exatos.insert(f.nome);
            c.maiusculos.insert(maiuscula(f.nome));
            if (!f.grupo || c.cortado)
                continue;
            const Conteudo& d = self(self, f.grupo, fundo + 1);
            c.exatos.insert(d.exatos.begin(), d.exatos.end());
            c.maiusculos.insert(d.maiusculos.begin(), d.maiusculos.end());
            c.cortado = c.cortado || d.cortado || cortados.count(f.grupo);
        }
        return conteudos[g] = std::move(c);
    };
    const auto alcanca = [&](const Busca& b, const Conteudo& c, const QByteArray& nome, bool noDocumento) {
        const QByteArray m = maiuscula(nome);
        for (const QByteArray& l : b.campos)
            if (l == m || c.maiusculos.count(l))
                return true;
        for (const QByteArray& g : b.grupos)
            if (g == nome || c.exatos.count(g))
                return true;
        if (noDocumento) // (the items end at the first name starting with "total")
            for (const QByteArray& n : c.maiusculos)
                if (n.startsWith("TOTAL"))
                    return true;
        return noDocumento && m.startsWith("TOTAL");
    };
    // Each place of the note's groups, from infNFe, with the searches around it.
    const TNomesConhecidos& nomes = lt::NomesDoLeiaute();
    std::map<std::pair<int, int>, bool> passar;
    std::vector<const Busca*> ativas = {&documento};
    const auto andar = [&](const auto& self, const lt::Grupo& g, int fundo) -> void {
        for (const lt::Filho& f : g.filhos) {
            if (!f.grupo)
                continue;
            const Conteudo& c = conteudo(conteudo, f.grupo, 0);
            bool pode = !c.cortado && !cortados.count(f.grupo) && f.grupo->lidos.empty();
            for (size_t k = 0; pode && k < ativas.size(); ++k)
                pode = !alcanca(*ativas[k], c, f.nome, k == 0);
            const std::pair<int, int> par(nomes.Numero(g.nome), nomes.Numero(f.nome));
            if (par.first < 0 || par.second < 0)
                continue;
            const auto [i, novo] = passar.emplace(par, pode);
            if (!novo)
                i->second = i->second && pode;
            if (fundo >= 32)
                continue;
            const auto b = porGrupo.find(f.grupo);
            if (b != porGrupo.end())
                ativas.push_back(&b->second);
            self(self, *f.grupo, fundo + 1);
            if (b != porGrupo.end())
                ativas.pop_back();
        }
    };
    if (const lt::Grupo* inf = lt::GrupoDoLeiaute("NFe", "infNFe")) {
        const auto b = porGrupo.find(inf);
        if (b != porGrupo.end())
            ativas.push_back(&b->second);
        andar(andar, *inf, 0);
    }
    std::vector<std::vector<qint32>> porNome(size_t(nomes.Quantos()));
    for (const auto& [par, pode] : passar)
        if (pode) {
            porNome[size_t(par.second)].push_back(par.first);
            passados.push_back(QString::fromLatin1(nomes.Nome(par.first).toByteArray() + '/'
                                                   + nomes.Nome(par.second).toByteArray()));
        }
    inicio.assign(1, 0);
    for (const std::vector<qint32>& p : porNome) {
        pais.insert(pais.end(), p.begin(), p.end());
        inicio.push_back(qint32(pais.size()));
    }
    const TNomesDaLeitura& G = NomesDaLeitura();
    for (int g = 0; g < nomes.Quantos(); ++g)
        tipo.push_back(uchar((G.lido[size_t(G.semCaixa[size_t(g)])] ? kLido : 0) | (porNome[size_t(g)].empty() ? 0 : kPassavel)));
    // Each place's own: a child of a line, under a parent of the line's name (a line is found by the
    // name of the element it describes).
    codigoDoLugar.assign(size_t(lt::LugaresDoLeiaute()), 0);
    for (const lt::Grupo* g : todos) {
        const int pai = nomes.Numero(g->nome);
        for (const lt::Filho& f : g->filhos) {
            if (f.id < 0 || f.lugar < 0)
                continue;
            const auto i = pai < 0 ? passar.end() : passar.find({pai, f.id});
            const qint32 semCaixa = G.semCaixa[size_t(f.id)];
            codigoDoLugar[size_t(f.lugar)] =
                semCaixa * 4 + (G.lido[size_t(semCaixa)] ? 2 : 0) + (i != passar.end() && i->second ? 1 : 0);
        }
    }
}

const TAlcanceDasBuscas& AlcanceDasBuscas()
{
    static const TAlcanceDasBuscas a;
    return a;
}

void PassarGruposSemBusca(bool ligar) { gPassarGruposSemBusca = ligar; }
bool GruposSemBuscaPassados() { return gPassarGruposSemBusca; }

QByteArrayView TIndiceLeitura::Grafia(int grafia) const
{
    return grafia < FGlobais ? NomesDaLeitura().nomes.Nome(grafia) : FOutrasGrafias[size_t(grafia - FGlobais)];
}

bool TIndiceLeitura::Soltar()
{
    FLeitura = nullptr;
    FOutrasGrafias.clear();
    return FEl.capacity() <= (size_t(1) << 20); // a very large one gives its memory back
}

std::pair<int, int> TIndiceLeitura::NumerarOutro(QByteArrayView nome)
{
    // A few per document at most (elements the door kept unread, the wrappers'): looked at in turn.
    for (size_t k = 0; k < FOutrasGrafias.size(); ++k)
        if (FOutrasGrafias[k] == nome)
            return {FGlobais + int(k), FOutrasGrafiasNome[k]};
    const QByteArray m = nome.toByteArray().toUpper();
    int semCaixa = -1;
    const TNomesDaLeitura& G = NomesDaLeitura();
    if (const int k = G.maiusculas.Numero(m); k >= 0)
        semCaixa = G.semCaixaDaMaiuscula[size_t(k)];
    for (size_t k = 0; semCaixa < 0 && k < FOutrosNomes.size(); ++k)
        if (FOutrosNomes[k] == m)
            semCaixa = FGlobais + int(k);
    if (semCaixa < 0) {
        semCaixa = FGlobais + int(FOutrosNomes.size());
        FOutrosNomes.push_back(m);
        FNomes.push_back(Nome{});
    }
    FOutrasGrafias.push_back(nome);
    FOutrasGrafiasNome.push_back(semCaixa);
    return {FGlobais + int(FOutrasGrafias.size()) - 1, semCaixa};
}

bool TIndiceLeitura::Preparar(const TDocumentoPlano& d)
{
    FLeitura = &d;
    const auto& els = d.Elementos();
    const qsizetype n = qsizetype(els.size());
    if (n == 0 || n >= (qsizetype(1) << 30))
        return false;
    // The elements whose start tag the canonical text writes with a namespace declaration: the
    // root, the parts of the document under it and those of the note (infNFe, its supplement and
    // signature), each written as its own canonical text.
    FNFe = d.Nome(0) == "NFe" ? 0 : -1;
    for (int c = els[0].primeiroFilho; FNFe < 0 && c >= 0; c = els[size_t(c)].proximo)
        if (d.Nome(c) == "NFe")
            FNFe = c;
    if (FNFe < 0)
        return false;
    const TNomesDaLeitura& G = NomesDaLeitura();
    FGlobais = G.nomes.Quantos();
    FOutrasGrafias.clear();
    FOutrasGrafiasNome.clear();
    FOutrosNomes.clear();
    // Only the names the last document met hold anything (this document's own ones go).
    FNomes.resize(size_t(FGlobais));
    for (const qint32 id : FPresentes)
        if (id < FGlobais)
            FNomes[size_t(id)].presente = 0;
    FPresentes.clear();
    FEl.resize(size_t(n));
    FGrafia.resize(size_t(n));
    FProximo.resize(size_t(n));
    FInf = -1;
    FPassados = gPassarGruposSemBusca;
    return true;
}

bool TIndiceLeitura::Montar(const TDocumentoPlano& d)
{
    if (!Preparar(d))
        return false;
    // The groups no search can land in, passed over whole inside the signed element (infNFe).
    const auto& els = d.Elementos();
    for (int c = els[size_t(FNFe)].primeiroFilho; gPassarGruposSemBusca && FInf < 0 && c >= 0; c = els[size_t(c)].proximo)
        if (d.Nome(c) == "infNFe")
            FInf = c;
    return MontarFaixa(0, int(els.size()));
}

bool TIndiceLeitura::Comecar(const TDocumentoPlano& d, int inf)
{
    if (!Preparar(d) || d.Elementos()[size_t(inf)].pai != FNFe)
        return false;
    FInf = gPassarGruposSemBusca ? inf : -1;
    return MontarFaixa(0, inf + 1);
}

bool TIndiceLeitura::Concluir(int de) { return MontarFaixa(de, int(FEl.size())); }

bool TIndiceLeitura::MontarFaixa(int inicio, int fim)
{
    const TDocumentoPlano& d = *FLeitura;
    const auto& els = d.Elementos();
    const qsizetype n = qsizetype(els.size());
    const TNomesDaLeitura& G = NomesDaLeitura();
    const char* bytes = d.Bytes().data();
    const TDocumentoPlano::Elemento* de = els.data();
    const qint32* semCaixa = G.semCaixa.data();
    const TAlcanceDasBuscas& A = AlcanceDasBuscas();
    const qint32* passarDe = A.inicio.data();
    const uchar* tipo = A.tipo.data();
    constexpr uchar kLido = TAlcanceDasBuscas::kLido, kPassavel = TAlcanceDasBuscas::kPassavel;
    const qsizetype inf = FInf;
    Elemento* fel = FEl.data();
    qint32* grafias = FGrafia.data();
    for (qsizetype e = inicio; e < fim; ++e) {
        const TDocumentoPlano::Elemento& el = de[e];
        // (numbered by the door's walk where it found the element in the layout)
        int grafia = el.id;
        int nome;
        if (grafia < 0)
            grafia = G.nomes.Numero(bytes + el.nome, el.tamNome);
        if (grafia >= 0) {
            nome = semCaixa[grafia];
        } else {
            const auto [g, s] = NumerarOutro(QByteArrayView(bytes + el.nome, el.tamNome));
            grafia = g;
            nome = s;
        }
        // (after the parent's, which comes first)
        const qint32 ultimo = e == 0 ? qint32(n) : el.proximo >= 0 ? el.proximo : fel[el.pai].ultimo;
        // (one look for most: a name searched, never passed over; a name of the document's own is
        // searched)
        const uchar t = grafia < FGlobais ? tipo[grafia] : kLido;
        if (t != kLido) {
            if ((t & kPassavel) && e > inf && inf >= 0 && e < fel[inf].ultimo) {
                const qint32 pai = grafias[el.pai];
                bool passar = false;
                for (qint32 k = passarDe[grafia]; !passar && k < passarDe[grafia + 1]; ++k)
                    passar = A.pais[size_t(k)] == pai;
                if (passar) { // (its descendants hold nothing: every walk jumps over them)
                    Marcar(int(e), grafia, nome, ultimo, true);
                    e = ultimo - 1;
                    continue;
                }
            }
            if (!(t & kLido)) {
                Marcar(int(e), grafia, nome, ultimo, false); // (no field: never a search's)
                continue;
            }
        }
        const bool parte = e == 0 || el.pai == 0 || el.pai == FNFe;
        const bool literal = el.primeiroFilho < 0
                             && (el.textoSimples || TextoLiteral(bytes + el.fimAbertura, el.iniFechamento - el.fimAbertura));
        // (a start tag written "<name>" has no attribute and no namespace of its own, without
        // looking at the parent's)
        const bool simples = !parte && (el.fimAbertura - el.ini == el.tamNome + 2 || (el.atributos == 0 && de[el.pai].ns == el.ns));
        if (!Anotar(int(e), grafia, nome, ultimo, simples, el.fimAbertura, el.iniFechamento - el.fimAbertura, literal))
            return false;
    }
    return true;
}

bool TIndiceLeitura::MesmoIndice(const TIndiceLeitura& o) const
{
    if (FEl.size() != o.FEl.size() || FPresentes != o.FPresentes || FGlobais != o.FGlobais
        || FOutrasGrafias != o.FOutrasGrafias || FOutrosNomes != o.FOutrosNomes || FPassados != o.FPassados)
        return false;
    // Each element indexed (none inside a group passed over), and each name's elements in order.
    for (size_t e = 0; e < FEl.size(); ++e) {
        const Elemento& a = FEl[e];
        const Elemento& b = o.FEl[e];
        if (a.forma != b.forma || a.ultimo != b.ultimo || a.conteudo != b.conteudo || a.tamanho != b.tamanho
            || a.literal != b.literal || FGrafia[e] != o.FGrafia[e])
            return false;
        if (a.Salto())
            e = size_t(a.ultimo) - 1;
    }
    for (const qint32 id : FPresentes) {
        const Nome& a = FNomes[size_t(id)];
        const Nome& b = o.FNomes[size_t(id)];
        if (a.varias != b.varias || a.primeiraGrafia != b.primeiraGrafia || a.ultimo != b.ultimo || a.fim != b.fim
            || a.primeiro != b.primeiro)
            return false;
        for (qint32 x = a.primeiro;; x = FProximo[size_t(x)]) {
            if (FProximo[size_t(x)] != o.FProximo[size_t(x)])
                return false;
            if (FProximo[size_t(x)] == kFim)
                break;
        }
    }
    return true;
}

} // namespace vorq
