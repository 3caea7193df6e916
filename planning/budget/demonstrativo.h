#pragma once
// The statement of one budget as a tree (the budget screen's and the income statement's): the
// revenue line "Faturamento", fourteen fixed statement lines, under the four group lines the
// categories of the chart of accounts of the group's type and under each category its accounts.
// Every row holds its figures as texts (TTreeData) and is completed against the budget's revenue
// totals (conclusao_linha.h). The save of one month of one row and the recomputation that follows
// live here too, so both screens and the tests share one implementation.
#include "planning/budget/conclusao_linha.h"
#include "planning/budget/tree_data.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

class TDM_Programacao;

namespace planejamento {

struct NoArvore {
    TTreeData dados;
    NoArvore* pai = nullptr;
    std::vector<std::unique_ptr<NoArvore>> filhos;
    int linha() const;   // position under its parent (or among the roots)
};

// The tree grid's data: one TTreeData per node.
class ArvoreOrcamento {
public:
    // A new last child of pai (a root when null) with the row's fields up to F_fonte; the node's
    // id_obj stays empty.
    NoArvore* AdicionarNo(NoArvore* pai, const TTreeData& linha);
    void Limpar() { raizes_.clear(); }
    const std::vector<std::unique_ptr<NoArvore>>& raizes() const { return raizes_; }
    // Every node, each before its children.
    std::vector<NoArvore*> EmOrdem() const;
    bool vazia() const { return raizes_.empty(); }

private:
    std::vector<std::unique_ptr<NoArvore>> raizes_;
};

// The fifteen top lines in order: caption, key, type, style.
struct LinhaFixa {
    const char* unidade;
    const char* chave;
    const char* tipo;
    const char* fonte;
};
extern const std::array<LinhaFixa, 15> LinhasDemonstrativo;

class TDemonstrativo {
public:
    explicit TDemonstrativo(TDM_Programacao& dm);

    ArvoreOrcamento VTT;
    NoArvore* Node_ReceitaOperacionalLiquida = nullptr;
    NoArvore* Node_CustoProdutoIndustrializado = nullptr;
    NoArvore* Node_LucroBruto = nullptr;
    NoArvore* Node_CustoVariaveisTotal = nullptr;
    NoArvore* Node_MargeContribuicao = nullptr;
    NoArvore* Node_CustosFixosTotal = nullptr;
    NoArvore* Node_LucroPrejuizo = nullptr;
    NoArvore* Node_PontoEquilibrio = nullptr;
    NoArvore* Node_InvestimentoNovos = nullptr;
    NoArvore* Node_InvestimentoPagos = nullptr;

    // The budget the tree shows (empty: none).
    const QString& idOrcamento() const { return id_; }
    const QString& ano() const { return ano_; }

    // Empties the tree and forgets the budget.
    void LimparArvore();
    // Builds the statement of the budget with this id from the database (the chart of accounts,
    // the budget's values and revenue totals read afresh). False, with an empty tree, when the id
    // is not in the budget list dataset.
    bool AbrirOrcamento(int id);

    void CarregarFaturamento();
    void MontarLinhas();
    void CarregarCategorias(const QString& tipo, NoArvore* grupo);
    void SomarCategoria(NoArvore* no);
    void SomarGrupo(const QString& tipo, NoArvore* no);
    void CalcularReceitaLiquida();
    void CalcularCustoProduto();
    void CalcularLucroBruto();
    void CalcularCustosVariaveisTotal();
    void CalcularMargemContribuicao();
    void CalcularCustosFixosTotal();
    void CalcularLucroPrejuizo();
    void CalcularPontoEquilibrio();
    void CalcularInvestimentosNovos();
    void CalcularInvestimentosPagos();

    // The revenue totals of the open budget, by period group.
    TotaisFaturamento Totais() const;

    // A row whose figures may be typed: accounts and the three special lines.
    static bool Editavel(const TTreeData& linha);
    static bool ChaveEspecial(const QString& chave);

    enum class Resultado { Salvo, SemOrcamento, SemItem, NaoLocalizado };
    // The message of a result ("" for Salvo).
    static QString Mensagem(Resultado r);
    // Saves the projected and realized texts of one month (grupo: the period group chosen, 0 ..
    // 22) of the row, then completes the row from the values read back and recomputes its
    // category, its group and the statement lines. Accumulated periods and rows that cannot be
    // edited are refused (SemItem); a text that is not a number raises std::invalid_argument
    // before anything is written.
    Resultado Salvar(NoArvore* no, int grupo, const QString& projetado, const QString& realizado);

private:
    struct Figuras {
        std::array<QString, 12> pro, rea;
    };
    struct Conta {
        QString id, nome;
    };
    std::vector<Conta> Categorias(const QString& tipo) const;
    std::vector<Conta> Contas(const QString& idCategoria) const;
    // The stored figures of a key (empty texts when it has no row).
    Figuras Valores(const QString& chave) const;
    // The product cost row: stored percentage projected, the stock movement's cost realized.
    Figuras CustoProduto();
    // Per month: sums of the raw figures over the accounts of a type, and of the completed amounts
    // (each account completed on its own, percentages of the goal turned into amounts).
    void SomaBruta(const QString& tipo, std::array<double, 12>& pro, std::array<double, 12>& rea) const;
    void SomaCompleta(const QString& tipo, std::array<double, 12>& pro, std::array<double, 12>& rea) const;
    // Variable part (accounts of types 1 and 2 completed) of month m, column c, plus the given
    // product cost.
    void Escrever(NoArvore* no, const std::array<QString, 12>& pro, const std::array<QString, 12>& rea);

    TDM_Programacao& dm_;
    QString id_, ano_;
};

} // namespace planejamento
