/*
 * Builds the income statement of one budget as a tree and keeps it current after an edit.
 * AbrirOrcamento loads the data sets, adds the revenue line and lets MontarLinhas add the other
 * fixed lines, some with categories and accounts below. The figures come from the data sets
 * through Valores, Totais and the two sums; the Calcular methods combine them, partly reading
 * lines already finished, so the order of the lines matters. The Node_ pointers refer to nodes the
 * tree owns and are cleared with it. Salvar stores one month, rereads the row and recalculates the
 * lines that depend on it.
 */
#include "planning/budget/demonstrativo.h"

#include "app/formatacao.h"
#include "planning/dm_programacao.h"

#include <QVariant>
#include <functional>

namespace planejamento {

namespace {

const QString kCustoProduto = QStringLiteral("custoproduto");
const QString kInvestNovos = QStringLiteral("investnovos");
const QString kInvestPagos = QStringLiteral("investpagos");

// A stored figure as the screens read it: plain number text, empty when null.
QString textoDe(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // Numbers are rewritten with a comma because ConverterValor drops dots: 12.5 must become
    // "12,5", or it would be read as 125. Text that does not convert, such as "12,5", passes
    // unchanged.
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? TextoNumero(d) : v.toString();
}

QString mesMin(int m) { return QString::fromLatin1(Meses[m - 1]).toLower(); }

} // namespace

// A line's position is its identity: the pointer list and the switch in MontarLinhas use the same
// indexes, so inserting or moving a line means changing all three. Impostos, Custos Variáveis,
// Custos Fixos and Receitas Não Operacional carry the types 1 to 4 of the categories they group.
const std::array<LinhaFixa, 15> LinhasDemonstrativo = {{
    {"Faturamento", "TotalFat", "", "1"},
    {"Impostos", "", "1", "2"},
    {"Receita Operacional Liquida", "", "", "4"},
    {"Custo Do Produto Industrializado", "custoproduto", "1", "5"},
    {"Lucro Bruto", "", "", "4"},
    {"Custos Variáveis", "", "2", "2"},
    {"Custos Variáveis Total", "", "", "4"},
    {"Margem de Contribuição", "", "", "4"},
    {"Custos Fixos Total ", "", "", "4"},
    {"Custos Fixos", "", "3", "2"},
    {"Receitas Não Operacional", "", "4", "2"},
    {"Lucro ou Prejuízo", "", "", "4"},
    {"Ponto de Equilíbrio", "", "", "4"},
    {"Investimentos Novos Pagos", "investnovos", "4", "6"},
    {"Investimentos Financiados Pagos", "investpagos", "4", "6"},
}};

// Index among the parent's children, found by search; -1 for a root, whose siblings are not
// reachable from here.
int NoArvore::linha() const
{
    if (!pai)
        return -1;
    for (size_t i = 0; i < pai->filhos.size(); ++i)
        if (pai->filhos[i].get() == this)
            return int(i);
    return -1;
}

// The node lives on the heap, so the returned pointer stays valid when the owning list grows.
// id_obj is emptied so that a copied row does not carry over its source's.
NoArvore* ArvoreOrcamento::AdicionarNo(NoArvore* pai, const TTreeData& linha)
{
    auto no = std::make_unique<NoArvore>();
    no->dados = linha;
    no->dados.id_obj.clear();
    no->pai = pai;
    NoArvore* p = no.get();
    (pai ? pai->filhos : raizes_).push_back(std::move(no));
    return p;
}

// Depth first, each parent before its children, the order in which an expanded tree shows them.
std::vector<NoArvore*> ArvoreOrcamento::EmOrdem() const
{
    std::vector<NoArvore*> r;
    std::function<void(const std::vector<std::unique_ptr<NoArvore>>&)> visita =
        [&](const std::vector<std::unique_ptr<NoArvore>>& nos) {
            for (const auto& n : nos) {
                r.push_back(n.get());
                visita(n->filhos);
            }
        };
    visita(raizes_);
    return r;
}

TDemonstrativo::TDemonstrativo(TDM_Programacao& dm) : dm_(dm) {}

// The pointers would dangle once the nodes go, so they are nulled together. The emptied id_ makes
// Salvar answer SemOrcamento until a budget opens.
void TDemonstrativo::LimparArvore()
{
    VTT.Limpar();
    Node_ReceitaOperacionalLiquida = Node_CustoProdutoIndustrializado = Node_LucroBruto = nullptr;
    Node_CustoVariaveisTotal = Node_MargeContribuicao = Node_CustosFixosTotal = nullptr;
    Node_LucroPrejuizo = Node_PontoEquilibrio = Node_InvestimentoNovos = Node_InvestimentoPagos = nullptr;
    id_.clear();
    ano_.clear();
}

// Filters are lifted before the search, or a filtered-out budget would not be found. If it is
// missing, the tree stays empty and false is returned. id_ must be set before CarregarFaturamento,
// which queries by it, and the totals must be open before MontarLinhas, whose percentages divide
// by them.
bool TDemonstrativo::AbrirOrcamento(int id)
{
    LimparArvore();
    zel::db::DataSet& orcamentos = *dm_.CDS_Orcamento_Geral;
    if (!orcamentos.active())
        dm_.AbrirOrcamentosGerais();
    TDM_Programacao::SemFiltro(orcamentos);
    if (!orcamentos.locate(QStringLiteral("id"), id))
        return false;
    const QString idTexto = orcamentos.field(QStringLiteral("id")).asString();
    const QString ano = orcamentos.field(QStringLiteral("ano")).asString();
    dm_.AbrirPlanoContas();
    dm_.AbrirValores(idTexto, ano);
    id_ = idTexto;
    ano_ = ano;
    CarregarFaturamento();
    MontarLinhas();
    return true;
}

// Reads every period, months and accumulated, from the query that CarregarFaturamento opens, so it
// belongs after that call.
TotaisFaturamento TDemonstrativo::Totais() const
{
    TotaisFaturamento t;
    for (int g = 0; g < QuantidadePeriodos; ++g) {
        t.pro[size_t(g)] = dm_.TotalFat(QStringLiteral("T_%1_PRO").arg(CodigoGrupo(g)));
        t.rea[size_t(g)] = dm_.TotalFat(QStringLiteral("T_%1_REA").arg(CodigoGrupo(g)));
    }
    return t;
}

// Filters and walks a shared data set, then lifts the filter. Returning a copied list lets callers
// run other lookups inside their loops without disturbing this walk.
std::vector<TDemonstrativo::Conta> TDemonstrativo::Categorias(const QString& tipo) const
{
    std::vector<Conta> r;
    zel::db::DataSet& ds = *dm_.CDS_PlanoContas_Cat;
    TDM_Programacao::FiltrarTipo(ds, tipo);
    for (ds.first(); !ds.eof(); ds.next())
        r.push_back({ds.field(QStringLiteral("id")).asString(), ds.field(QStringLiteral("nome")).asString()});
    TDM_Programacao::SemFiltro(ds);
    return r;
}

std::vector<TDemonstrativo::Conta> TDemonstrativo::Contas(const QString& idCategoria) const
{
    std::vector<Conta> r;
    zel::db::DataSet& ds = *dm_.CDS_PlanoContas;
    TDM_Programacao::FiltrarCampo(ds, QStringLiteral("id_cat"), idCategoria);
    for (ds.first(); !ds.eof(); ds.next())
        r.push_back({ds.field(QStringLiteral("id")).asString(), ds.field(QStringLiteral("nome")).asString()});
    TDM_Programacao::SemFiltro(ds);
    return r;
}

// Looks up the first stored row with this key, which is an account id or one of the special keys
// such as "custoproduto". A closed data set or a missing row gives empty texts, which later count
// as zero.
TDemonstrativo::Figuras TDemonstrativo::Valores(const QString& chave) const
{
    Figuras f;
    zel::db::DataSet& ds = *dm_.CDS_OrcamentoValores;
    if (!ds.active())
        return f;
    TDM_Programacao::SemFiltro(ds);
    for (int r = 0; r < ds.recordCount(); ++r) {
        if (ds.valueAt(r, QStringLiteral("id_centro_custo")).toString() != chave)
            continue;
        for (int m = 1; m <= 12; ++m) {
            f.pro[size_t(m - 1)] = textoDe(ds.valueAt(r, mesMin(m) + QStringLiteral("_pro")));
            f.rea[size_t(m - 1)] = textoDe(ds.valueAt(r, mesMin(m) + QStringLiteral("_rea")));
        }
        break;
    }
    return f;
}

// The projected side is stored like an account's; the realized side comes from the first row of
// the stock query. CalcularCustoProduto opens that query; while it is closed or has no row, the
// realized months stay empty.
TDemonstrativo::Figuras TDemonstrativo::CustoProduto()
{
    Figuras f;
    f.pro = Valores(kCustoProduto).pro;
    zel::db::DataSet& mov = *dm_.SQL_OrcamentoValoresMovimentoEstoque;
    if (mov.active() && !mov.isEmpty())
        for (int m = 1; m <= 12; ++m)
            f.rea[size_t(m - 1)] = textoDe(mov.valueAt(0, QLatin1String(Meses[m - 1]) + QStringLiteral("_V_Final")));
    return f;
}

// Adds the figures as stored. For types 1 and 2 the projected sums are therefore percentages, 5
// and 3 giving 8, which still need AtualizarLinha to become amounts; for 3 and 4 they are amounts.
void TDemonstrativo::SomaBruta(const QString& tipo, std::array<double, 12>& pro, std::array<double, 12>& rea) const
{
    pro.fill(0);
    rea.fill(0);
    for (const Conta& c : Categorias(tipo))
        for (const Conta& a : Contas(c.id)) {
            const Figuras f = Valores(a.id);
            for (int m = 0; m < 12; ++m) {
                pro[size_t(m)] += ConverterValor(f.pro[size_t(m)]);
                rea[size_t(m)] += ConverterValor(f.rea[size_t(m)]);
            }
        }
}

// Completes each account before adding, so projected percentages arrive as amounts: 5 and 3 on a
// goal of 100000 add 5000 and 3000 to give 8000. Lines that mix types 1 and 2 with other amounts
// need this form.
void TDemonstrativo::SomaCompleta(const QString& tipo, std::array<double, 12>& pro, std::array<double, 12>& rea) const
{
    pro.fill(0);
    rea.fill(0);
    const TotaisFaturamento t = Totais();
    for (const Conta& c : Categorias(tipo))
        for (const Conta& a : Contas(c.id)) {
            const Figuras f = Valores(a.id);
            TTreeData l;
            l.zerar();
            l.F_Tipo = tipo;
            for (int m = 1; m <= 12; ++m) {
                l.mes(m, PRO) = StrToMoeda(f.pro[size_t(m - 1)]);
                l.mes(m, REA) = StrToMoeda(f.rea[size_t(m - 1)]);
            }
            AtualizarLinha(l, t);
            for (int m = 1; m <= 12; ++m) {
                pro[size_t(m - 1)] += ConverterValor(l.mes(m, PRO));
                rea[size_t(m - 1)] += ConverterValor(l.mes(m, REA));
            }
        }
}

// Both figures are replaced before the row is completed, which AtualizarLinha needs on type 1
// lines, as it turns the projected percentage into an amount in place. A null node is ignored.
void TDemonstrativo::Escrever(NoArvore* no, const std::array<QString, 12>& pro, const std::array<QString, 12>& rea)
{
    if (!no)
        return;
    for (int m = 1; m <= 12; ++m) {
        no->dados.mes(m, PRO) = StrToMoeda(pro[size_t(m - 1)]);
        no->dados.mes(m, REA) = StrToMoeda(rea[size_t(m - 1)]);
    }
    AtualizarLinha(no->dados, Totais());
}

void TDemonstrativo::CarregarFaturamento()
{
    dm_.AbrirTotalFaturamento(id_);
    const TotaisFaturamento t = Totais();
    TTreeData l;
    l.clear();
    l.F_Nivel = QStringLiteral("0");
    l.F_Unidade = QStringLiteral("Faturamento");
    l.F_Id_Centro_Custo = QStringLiteral("TotalFat");
    l.F_fonte = Fonte::Faturamento;
    for (int m = 1; m <= 12; ++m) {
        l.mes(m, PRO) = StrToMoeda(t.pro[size_t(GrupoMes(m))]);
        l.mes(m, REA) = StrToMoeda(t.rea[size_t(GrupoMes(m))]);
    }
    VTT.AdicionarNo(nullptr, CalcularLinha(l, t));
}

void TDemonstrativo::MontarLinhas()
{
    // Null where no member keeps the line's node.
    NoArvore** nos[15] = {nullptr, nullptr, &Node_ReceitaOperacionalLiquida, &Node_CustoProdutoIndustrializado,
                          &Node_LucroBruto, nullptr, &Node_CustoVariaveisTotal, &Node_MargeContribuicao,
                          &Node_CustosFixosTotal, nullptr, nullptr, &Node_LucroPrejuizo, &Node_PontoEquilibrio,
                          &Node_InvestimentoNovos, &Node_InvestimentoPagos};
    for (size_t i = 1; i < LinhasDemonstrativo.size(); ++i) {
        const LinhaFixa& f = LinhasDemonstrativo[i];
        TTreeData l;
        l.clear();
        l.F_Unidade = QString::fromUtf8(f.unidade);
        l.F_Id_Centro_Custo = QLatin1String(f.chave);
        l.F_Tipo = QLatin1String(f.tipo);
        l.F_Nivel = QStringLiteral("0");
        l.F_fonte = QLatin1String(f.fonte);
        NoArvore* no = VTT.AdicionarNo(nullptr, l);
        // Stored before the switch, since the Calcular methods write through these members.
        if (nos[i])
            *nos[i] = no;
        switch (i) {
        case 1: case 5: case 9: case 10:
            CarregarCategorias(l.F_Tipo, no);
            SomarGrupo(l.F_Tipo, no);
            break;
        case 2: CalcularReceitaLiquida(); break;
        case 3: CalcularCustoProduto(); break;
        case 4: CalcularLucroBruto(); break;
        case 6: CalcularCustosVariaveisTotal(); break;
        case 7: CalcularMargemContribuicao(); break;
        case 8: CalcularCustosFixosTotal(); break;
        case 11: CalcularLucroPrejuizo(); break;
        case 12: CalcularPontoEquilibrio(); break;
        case 13: CalcularInvestimentosNovos(); break;
        case 14: CalcularInvestimentosPagos(); break;
        default: break;
        }
    }
}

// Adds categories as level 1 and their accounts as level 2, the level Editavel lets users change.
void TDemonstrativo::CarregarCategorias(const QString& tipo, NoArvore* grupo)
{
    const TotaisFaturamento t = Totais();
    for (const Conta& c : Categorias(tipo)) {
        TTreeData l;
        l.clear();
        l.F_Unidade = c.nome;
        l.F_fonte = Fonte::Categoria;
        l.F_Nivel = QStringLiteral("1");
        l.F_Tipo = tipo;
        l.F_Id_Centro_Custo = c.id;
        NoArvore* cat = VTT.AdicionarNo(grupo, l);
        // Works before the accounts are added, because the sums come from the data sets and not
        // from child nodes.
        SomarCategoria(cat);
        for (const Conta& a : Contas(c.id)) {
            const Figuras f = Valores(a.id);
            TTreeData r;
            r.zerar();
            r.F_Unidade = a.nome;
            r.F_Id_Centro_Custo = a.id;
            r.F_Nivel = QStringLiteral("2");
            r.F_Tipo = tipo;
            for (int m = 1; m <= 12; ++m) {
                r.mes(m, PRO) = StrToMoeda(f.pro[size_t(m - 1)]);
                r.mes(m, REA) = StrToMoeda(f.rea[size_t(m - 1)]);
            }
            VTT.AdicionarNo(cat, CalcularLinha(r, t));
        }
    }
}

// Sums the category's accounts as stored, then completes the row, so on types 1 and 2 the summed
// percentage becomes one amount. Null is accepted because Salvar passes a parent that may not
// exist.
void TDemonstrativo::SomarCategoria(NoArvore* no)
{
    if (!no)
        return;
    std::array<double, 12> pro{}, rea{};
    for (const Conta& a : Contas(no->dados.F_Id_Centro_Custo)) {
        const Figuras f = Valores(a.id);
        for (int m = 0; m < 12; ++m) {
            pro[size_t(m)] += ConverterValor(f.pro[size_t(m)]);
            rea[size_t(m)] += ConverterValor(f.rea[size_t(m)]);
        }
    }
    for (int m = 1; m <= 12; ++m) {
        no->dados.mes(m, PRO) = FloatToMoeda(pro[size_t(m - 1)]);
        no->dados.mes(m, REA) = FloatToMoeda(rea[size_t(m - 1)]);
        no->dados.mes(m, VAR) = FloatToMoeda(0);
    }
    AtualizarLinha(no->dados, Totais());
}

void TDemonstrativo::SomarGrupo(const QString& tipo, NoArvore* no)
{
    if (!no)
        return;
    std::array<double, 12> pro{}, rea{};
    SomaBruta(tipo, pro, rea);
    for (int m = 1; m <= 12; ++m) {
        no->dados.mes(m, PRO) = FloatToMoeda(pro[size_t(m - 1)]);
        no->dados.mes(m, REA) = FloatToMoeda(rea[size_t(m - 1)]);
        no->dados.mes(m, VAR) = FloatToMoeda(0);
    }
    AtualizarLinha(no->dados, Totais());
}

// Goal minus taxes. The taxes' projected percentages are summed first and converted once on a
// helper row: 5 + 3 = 8 on 100000 is 8000, leaving 92000. Realized taxes are amounts already and
// are subtracted as they are.
void TDemonstrativo::CalcularReceitaLiquida()
{
    const TotaisFaturamento t = Totais();
    std::array<double, 12> sp{}, sr{};
    SomaBruta(QStringLiteral("1"), sp, sr);
    TTreeData impostos;
    impostos.clear();
    impostos.F_Tipo = QStringLiteral("1");
    for (int m = 1; m <= 12; ++m) {
        impostos.mes(m, PRO) = FloatToMoeda(sp[size_t(m - 1)]);
        impostos.mes(m, REA) = FloatToMoeda(sr[size_t(m - 1)]);
    }
    impostos = CalcularLinha(impostos, t);
    std::array<QString, 12> pro, rea;
    for (int m = 1; m <= 12; ++m) {
        const int g = GrupoMes(m);
        pro[size_t(m - 1)] = Diferenca(t.pro[size_t(g)], impostos.mes(m, PRO));
        rea[size_t(m - 1)] = Diferenca(t.rea[size_t(g)], impostos.mes(m, REA));
    }
    Escrever(Node_ReceitaOperacionalLiquida, pro, rea);
}

void TDemonstrativo::CalcularCustoProduto()
{
    // Must precede CustoProduto, which reads this query.
    dm_.AbrirMovimentoEstoque(id_);
    const Figuras f = CustoProduto();
    Escrever(Node_CustoProdutoIndustrializado, f.pro, f.rea);
}

// Reads the finished nodes, so both must be up to date before the call.
void TDemonstrativo::CalcularLucroBruto()
{
    if (!Node_ReceitaOperacionalLiquida || !Node_CustoProdutoIndustrializado)
        return;
    std::array<QString, 12> pro, rea;
    for (int m = 1; m <= 12; ++m) {
        pro[size_t(m - 1)] = Subtrair(Node_ReceitaOperacionalLiquida->dados.mes(m, PRO),
                                      Node_CustoProdutoIndustrializado->dados.mes(m, PRO));
        rea[size_t(m - 1)] = Subtrair(Node_ReceitaOperacionalLiquida->dados.mes(m, REA),
                                      Node_CustoProdutoIndustrializado->dados.mes(m, REA));
    }
    Escrever(Node_LucroBruto, pro, rea);
}

void TDemonstrativo::CalcularCustosVariaveisTotal()
{
    const TotaisFaturamento t = Totais();
    std::array<double, 12> p2{}, r2{}, p1{}, r1{};
    SomaCompleta(QStringLiteral("2"), p2, r2);
    SomaCompleta(QStringLiteral("1"), p1, r1);
    const Figuras f = CustoProduto();
    // A helper row of type 1, like the fixed line, turns the projected percentage into an amount
    // without depending on that line's node.
    TTreeData cp;
    cp.zerar();
    cp.F_Tipo = QStringLiteral("1");
    for (int m = 1; m <= 12; ++m) {
        cp.mes(m, PRO) = StrToMoeda(f.pro[size_t(m - 1)]);
        cp.mes(m, REA) = StrToMoeda(f.rea[size_t(m - 1)]);
    }
    AtualizarLinha(cp, t);
    std::array<QString, 12> pro, rea;
    for (int m = 1; m <= 12; ++m) {
        const size_t i = size_t(m - 1);
        pro[i] = TextoNumero(p2[i] + p1[i] + ConverterValor(cp.mes(m, PRO)));
        rea[i] = TextoNumero(r2[i] + r1[i] + ConverterValor(cp.mes(m, REA)));
    }
    Escrever(Node_CustoVariaveisTotal, pro, rea);
}

// Goal minus variable costs: with 20000 of type 2, 8000 of type 1 and 40000 of product cost on
// 100000, 32000 remains.
void TDemonstrativo::CalcularMargemContribuicao()
{
    if (!Node_CustoProdutoIndustrializado)
        return;
    const TotaisFaturamento t = Totais();
    std::array<double, 12> p2{}, r2{}, p1{}, r1{};
    SomaCompleta(QStringLiteral("2"), p2, r2);
    SomaCompleta(QStringLiteral("1"), p1, r1);
    std::array<QString, 12> pro, rea;
    for (int m = 1; m <= 12; ++m) {
        const size_t i = size_t(m - 1);
        const int g = GrupoMes(m);
        const double vp = p2[i] + p1[i] + ConverterValor(Node_CustoProdutoIndustrializado->dados.mes(m, PRO));
        const double vr = r2[i] + r1[i] + ConverterValor(Node_CustoProdutoIndustrializado->dados.mes(m, REA));
        pro[i] = TextoNumero(ConverterValor(t.pro[size_t(g)]) - vp);
        rea[i] = TextoNumero(ConverterValor(t.rea[size_t(g)]) - vr);
    }
    Escrever(Node_MargeContribuicao, pro, rea);
}

// Non-operating income, type 4, reduces the fixed costs of type 3: 30000 - 2000 = 28000. Neither
// type holds percentages, so the plain sums will do.
void TDemonstrativo::CalcularCustosFixosTotal()
{
    std::array<double, 12> p3{}, r3{}, p4{}, r4{};
    SomaBruta(QStringLiteral("3"), p3, r3);
    SomaBruta(QStringLiteral("4"), p4, r4);
    std::array<QString, 12> pro, rea;
    for (size_t i = 0; i < 12; ++i) {
        pro[i] = TextoNumero(p3[i] - p4[i]);
        rea[i] = TextoNumero(r3[i] - r4[i]);
    }
    Escrever(Node_CustosFixosTotal, pro, rea);
}

// Revenue less variable costs less net fixed costs: 100000 - 68000 - 28000 = 4000.
void TDemonstrativo::CalcularLucroPrejuizo()
{
    if (!Node_CustoProdutoIndustrializado)
        return;
    const TotaisFaturamento t = Totais();
    std::array<double, 12> p1{}, r1{}, p2{}, r2{}, p3{}, r3{}, p4{}, r4{};
    SomaCompleta(QStringLiteral("2"), p2, r2);
    SomaCompleta(QStringLiteral("1"), p1, r1);
    SomaBruta(QStringLiteral("3"), p3, r3);
    SomaBruta(QStringLiteral("4"), p4, r4);
    std::array<QString, 12> pro, rea;
    for (int m = 1; m <= 12; ++m) {
        const size_t i = size_t(m - 1);
        const int g = GrupoMes(m);
        const double vp = p2[i] + p1[i] + ConverterValor(Node_CustoProdutoIndustrializado->dados.mes(m, PRO));
        const double vr = r2[i] + r1[i] + ConverterValor(Node_CustoProdutoIndustrializado->dados.mes(m, REA));
        pro[i] = Subtrair3(TextoNumero(p3[i] - p4[i]), TextoNumero(vp), t.pro[size_t(g)]);
        rea[i] = Subtrair3(TextoNumero(r3[i] - r4[i]), TextoNumero(vr), t.rea[size_t(g)]);
    }
    Escrever(Node_LucroPrejuizo, pro, rea);
}

// The revenue at which the margin just covers the fixed costs: 28000 / (32000 / 100000) = 87500.
// With zero revenue or margin DividirPorIndice gives 0.
void TDemonstrativo::CalcularPontoEquilibrio()
{
    if (!Node_CustoProdutoIndustrializado)
        return;
    const TotaisFaturamento t = Totais();
    std::array<double, 12> p1{}, r1{}, p2{}, r2{}, p3{}, r3{}, p4{}, r4{};
    SomaCompleta(QStringLiteral("2"), p2, r2);
    SomaCompleta(QStringLiteral("1"), p1, r1);
    SomaBruta(QStringLiteral("3"), p3, r3);
    SomaBruta(QStringLiteral("4"), p4, r4);
    std::array<QString, 12> pro, rea;
    for (int m = 1; m <= 12; ++m) {
        const size_t i = size_t(m - 1);
        const int g = GrupoMes(m);
        const double vp = p2[i] + p1[i] + ConverterValor(Node_CustoProdutoIndustrializado->dados.mes(m, PRO));
        const double vr = r2[i] + r1[i] + ConverterValor(Node_CustoProdutoIndustrializado->dados.mes(m, REA));
        const double rp = ConverterValor(t.pro[size_t(g)]);
        const double rr = ConverterValor(t.rea[size_t(g)]);
        pro[i] = DividirPorIndice(TextoNumero(p3[i] - p4[i]), TextoNumero(rp - vp), t.pro[size_t(g)]);
        rea[i] = DividirPorIndice(TextoNumero(r3[i] - r4[i]), TextoNumero(rr - vr), t.rea[size_t(g)]);
    }
    Escrever(Node_PontoEquilibrio, pro, rea);
}

void TDemonstrativo::CalcularInvestimentosNovos()
{
    const Figuras f = Valores(kInvestNovos);
    Escrever(Node_InvestimentoNovos, f.pro, f.rea);
}

void TDemonstrativo::CalcularInvestimentosPagos()
{
    const Figuras f = Valores(kInvestPagos);
    Escrever(Node_InvestimentoPagos, f.pro, f.rea);
}

// Keys whose figures sit directly on a fixed line, without category or account.
bool TDemonstrativo::ChaveEspecial(const QString& chave)
{
    return chave == kCustoProduto || chave == kInvestNovos || chave == kInvestPagos;
}

bool TDemonstrativo::Editavel(const TTreeData& l)
{
    // Tested first, because these lines are level 0 and the level rule would refuse them.
    if (ChaveEspecial(l.F_Id_Centro_Custo))
        return true;
    return !(l.F_Nivel == QLatin1String("0") || l.F_Nivel == QLatin1String("1") || l.F_Nivel.isEmpty());
}

QString TDemonstrativo::Mensagem(Resultado r)
{
    switch (r) {
    case Resultado::SemOrcamento: return QStringLiteral("Antes você deve escolher um orçamento!");
    case Resultado::SemItem: return QStringLiteral("Antes você deve escolher um item!");
    case Resultado::NaoLocalizado: return QStringLiteral("Ocorreu um erro, não foi possível localizar o registro salvo");
    case Resultado::Salvo: break;
    }
    return QString();
}

TDemonstrativo::Resultado TDemonstrativo::Salvar(NoArvore* no, int grupo, const QString& projetado,
                                                 const QString& realizado)
{
    if (id_.isEmpty())
        return Resultado::SemOrcamento;
    // Accumulated periods are derived from the months and cannot be stored.
    if (!no || !Editavel(no->dados) || EhAcumulado(grupo) || grupo < 0 || grupo >= QuantidadePeriodos)
        return Resultado::SemItem;
    const QString chave = no->dados.F_Id_Centro_Custo;
    dm_.SalvarValorMes(id_, chave, MesDoGrupo(grupo), projetado, realizado);
    // The row as stored now, all twelve months.
    bool achou = false;
    zel::db::DataSet& ds = *dm_.CDS_OrcamentoValores;
    for (int r = 0; r < ds.recordCount() && !achou; ++r)
        achou = ds.valueAt(r, QStringLiteral("id_centro_custo")).toString() == chave;
    // Valores would return blanks for a missing row and wipe the line, so the tree is left as it
    // was.
    if (!achou)
        return Resultado::NaoLocalizado;
    // All twelve months are reread: on types 1 and 2 the row's projected months already hold
    // amounts, and AtualizarLinha needs the stored percentages again.
    const Figuras f = Valores(chave);
    for (int m = 1; m <= 12; ++m) {
        no->dados.mes(m, PRO) = StrToMoeda(f.pro[size_t(m - 1)]);
        no->dados.mes(m, REA) = StrToMoeda(f.rea[size_t(m - 1)]);
    }
    AtualizarLinha(no->dados, Totais());
    // Special lines are roots with nothing above to sum; for an account, the category is its
    // parent and the group its grandparent.
    if (!ChaveEspecial(chave)) {
        SomarCategoria(no->pai);
        NoArvore* avo = no->pai ? no->pai->pai : nullptr;
        if (avo && !avo->dados.F_Tipo.isEmpty())
            SomarGrupo(avo->dados.F_Tipo, avo);
    }
    CalcularLucroPrejuizo();
    CalcularLucroBruto();
    // Puts the stock query's realized product cost in place of the stored one just loaded. This
    // and the net revenue come before the calls below that read their nodes.
    CalcularCustoProduto();
    CalcularReceitaLiquida();
    CalcularMargemContribuicao();
    CalcularLucroBruto();
    CalcularLucroPrejuizo();
    CalcularPontoEquilibrio();
    CalcularInvestimentosNovos();
    CalcularInvestimentosPagos();
    CalcularCustosVariaveisTotal();
    CalcularCustosFixosTotal();
    return Resultado::Salvo;
}

} // namespace planejamento
