/*
 * Keeps the one table of declared actions that the ribbon and the lookups read, beside the fixed
 * list of pages. Each area passes its actions to DeclararAcoes, which checks them against what is
 * already there, appends them and sorts the whole table again. An action refers to its page by
 * index in AbasPrincipal.
 */
#include "app/mainwindow/acoes.h"

#include <algorithm>
#include <stdexcept>
#include <string>

const std::vector<AbaPrincipal>& AbasPrincipal()
{
    using M = Modulo;
    // The index here is the aba of an action: 4 is "Estoque", 9 is "Relatório". Inserting a page
    // in the middle would move the buttons of the pages after it.
    static const std::vector<AbaPrincipal> abas = {
        {"ERP", "RbbAba_Principal", M::Inicial},
        {"Cadastro", "Rb_Categorias", M::Categorias},
        {"Financeiro ", "rb_Caixa", M::Caixa},
        {"Planejamento Financeiro", "rb_planejamento", M::Programacao},
        {"Estoque", "rb_Estoque", M::Estoque},
        {"Comercial", "rb_extra", M::Comercial},
        {"Fiscal", "rb_cadastronf", M::CadastroNF},
        {"Produção", "rb_mrpmec", M::MRP_MEC},
        {"Extra", "RibbonPage1", M::Extra},
        {"Relatório", "RibbonPage2", M::Relatorio},
        // The update runner's page, last so that removing it for other logins moves no page.
        {"Atualizacao", "rb_atualizacao", M::Nenhum},
    };
    return abas;
}

namespace {

std::vector<AcaoPrincipal>& declaradas()
{
    static std::vector<AcaoPrincipal> v;
    return v;
}

} // namespace

void DeclararAcoes(const char* area, const std::vector<AcaoPrincipal>& acoes)
{
    std::vector<AcaoPrincipal>& v = declaradas();
    const size_t antes = v.size();
    for (AcaoPrincipal a : acoes) {
        // v already holds the earlier entries of this same table, so clashes inside one table are
        // found too. Actions without a button skip the place check, as they may all share page -1
        // and position 0.
        for (const AcaoPrincipal& b : v) {
            std::string erro;
            if (qstrcmp(a.nome, b.nome) == 0)
                erro = std::string("action declared twice: ") + a.nome;
            else if (a.aba >= 0 && a.aba == b.aba && a.posicao == b.posicao)
                erro = std::string("two buttons in one place: ") + a.nome + " and " + b.nome;
            if (!erro.empty()) {
                // Sorting waits until the loop is done, so the new entries are still the tail and
                // cutting back to the old size removes exactly those.
                v.resize(antes);   // the table is declared whole or not at all
                throw std::logic_error(erro);
            }
        }
        a.area = area;
        v.push_back(a);
    }
    // Buttons in ribbon order; the others keep their declaration order after them.
    std::stable_sort(v.begin(), v.end(), [](const AcaoPrincipal& x, const AcaoPrincipal& y) {
        // Puts page -1 after the real pages, although it is the lower number.
        if ((x.aba < 0) != (y.aba < 0))
            return x.aba >= 0;
        if (x.aba < 0)
            return false;
        return x.aba != y.aba ? x.aba < y.aba : x.posicao < y.posicao;
    });
}

void EsquecerAcoes() { declaradas().clear(); }

const std::vector<AcaoPrincipal>& AcoesPrincipal() { return declaradas(); }

const AcaoPrincipal* AcaoPorNome(const QString& nome)
{
    // The pointer leads into the table, so it must not be kept across another declaration, which
    // may move the entries.
    for (const AcaoPrincipal& a : AcoesPrincipal())
        if (nome == QLatin1String(a.nome))
            return &a;
    return nullptr;
}

QString TituloModulo(Modulo m)
{
    switch (m) {
    case Modulo::Categorias: return QStringLiteral("Cadastro");
    case Modulo::Comercial: return QStringLiteral("Comercial");
    case Modulo::Inicial: return QStringLiteral("Página Principal");
    case Modulo::ClienteFornecedor: return QStringLiteral("Cadastro");
    case Modulo::Contas: return QStringLiteral("Contas");
    case Modulo::Programacao: return QStringLiteral("Planejamento Financeiro");
    case Modulo::Caixa: return QStringLiteral("Financeiro");
    case Modulo::Estoque: return QStringLiteral("Estoque");
    case Modulo::Extra: return QStringLiteral("Extra");
    case Modulo::CadastroNF: return QStringLiteral("Fiscal");
    case Modulo::MRP_MEC: return QStringLiteral("Produção");
    case Modulo::Relatorio: return QStringLiteral("Relatório");
    case Modulo::Nenhum: break;
    }
    return {};
}
