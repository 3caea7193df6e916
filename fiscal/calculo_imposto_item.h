#pragma once
// The per-item tax calculation of the invoice item editor, as plain C++ over the item's columns:
// ICMS by CST and CSOSN with substitution, deferral and the Simples Nacional credit, the interstate
// sharing with the destination state (DIFAL and FCP), IPI, PIS, COFINS, ISSQN and the returned IPI;
// which inputs each code lets the user edit and which columns it blanks; and the named sequences
// that the editor's exits run. The editor only wires its controls to these routines (inputs are
// named by the column they edit), so every formula is tested without a screen.

#include "fiscal/imposto_item.h"

#include <QSet>
#include <QString>
#include <functional>

namespace zel::fiscal {

// What the editor loads about the note, its party, the company and the tax parameters when it
// opens (CarregarContextoTributacao).
struct ContextoTributacao {
    int FDestinoOperacao = 0;        // NFE_IDDEST: 1 internal, 2 interstate, 3 abroad
    int FConsumidorFinal = 0;        // NFE_INDFINAL
    int FTipoNotaFiscal = 0;         // NFE_TPNF: 1 exit, 0 entry
    int FIndicadorIE = 0;            // the party's PRT_INDICADO_IE (9: not a taxpayer)
    QString FUFDestino;              // the party's PRT_ESTADO
    QString FCalcularICMSUFDestino;  // PTT_CALCULAR_ICMS_UF_DEST ("S" computes the sharing)
    QString FUFOrigem;               // the company's EMP_UF
    QString FTipoNotaFiscalBuscarCFOP = QStringLiteral("C");   // PNF_TIPO_CFOP
    int FCodigoTabelaProduto = -1;   // the product's ptr_produto_tabela
    Int NFE_CFOP;                    // the note's CFOP, copied to new items when the above is "C"
};

// The input groups that are enabled or disabled as a whole.
inline constexpr const char* PAGINA_ICMS = "PAGINA_ICMS";
inline constexpr const char* PAGINA_ISSQN = "PAGINA_ISSQN";

class CalculoImpostoItem {
public:
    CalculoImpostoItem(ItemNotaFiscal& item, const ContextoTributacao& contexto)
        : item_(item), ctx_(contexto) {}

    // The item record is being edited or inserted (the dataset's state). Most writes happen only
    // then, as they would on the editor's dataset.
    bool EmEdicao = true;
    // An item as a document taken from outside wrote it (a supplier's note, or one of the
    // company's read back from its file): its amounts are the document's, not this program's
    // rules'. Opening it works nothing out, and neither does a change of a code (a situation or
    // a kind of calculation only blanks the columns it does not carry; the IPI taken into the ICMS
    // base and the freight into the IPI's change nothing). A base or a rate the clerk
    // changes gives its tax as base times rate (the ICMS ST keeps the deduction the document
    // made); an amount the clerk changes (quantity, prices, freight, insurance, other charges,
    // discount) moves each base and tax the document wrote by what the rules give for that change,
    // so its own composition, reductions and roundings stay; what the document did not write
    // stays unwritten.
    bool ValoresEscritos = false;
    const ContextoTributacao& Contexto() const { return ctx_; }

    // --- ICMS -------------------------------------------------------------------------------
    void CalcularICMSItem();
    double CalcularBaseICMS(bool Gravar);
    double GetValorOperacao() const;
    void DesabilitarCamposICMS();
    void HabilitarCamposICMS();
    void LimparCamposICMS();
    void LimparTodosCamposICMS();
    // Whether the " ICMS Interestadual: " group is shown (states not compared).
    bool ExibirICMSInterestadual() const;

    // --- IPI --------------------------------------------------------------------------------
    void AplicarCSTIPI();          // IPI applicability, on leaving the IPI CST
    void DesabilitarCamposIPI();
    void CalcularIPI();
    void AtualizarBaseIPI();
    void CalcularIPIDevolvido();
    void AjustarCodigoEnquadramento();
    // The save check of the legal framing code for a note of the given model: empty when it
    // passes, else the message to show.
    QString ValidarCodigoEnquadramento(const QString& modelo) const;

    // --- PIS and COFINS ---------------------------------------------------------------------
    void DesabilitarCamposPIS();
    void HabilitarCamposPIS();
    void LimparCamposPIS();
    void CalcularPIS();
    void DesabilitarCamposCOFINS();
    void HabilitarCamposCOFINS();
    void LimparCamposCOFINS();
    void CalcularCOFINS();

    // --- ISSQN ------------------------------------------------------------------------------
    void CalcularISSQN();
    void LimparCamposISSQN();
    void DesabilitarCamposISSQN();

    // --- named sequences --------------------------------------------------------------------
    void SequenciaICMS();
    void SequenciaPIS();
    void SequenciaCOFINS();
    void AlternarTipoTributacao();   // the kind switch (goods / service)
    void RecalcularImpostos();
    void RecalcularValorProduto();
    void AjustarRegimeTributario();

    // --- triggers ---------------------------------------------------------------------------
    // The exit of the input that edits this column (case-insensitive); true when it ran a routine.
    // Columns whose exit needs the database (NFI_CFOP, the dimensions) are the editor's.
    bool AoSairCampo(const QString& coluna);
    // A change of the IPI-inclusion selector.
    void AoAlterarIPIIncluso();
    // A change of the commercial unit.
    void AoAlterarUnidadeComercial();
    // Opening the editor on a new item / on a stored one.
    void AoAbrirNovoItem();
    void AoAbrirItemExistente();

    // --- state of the inputs ----------------------------------------------------------------
    // Inputs named by the column they edit (and PAGINA_ICMS, PAGINA_ISSQN for the pages).
    bool Habilitado(const QString& coluna) const { return habilitados_.contains(coluna); }
    const QSet<QString>& Habilitados() const { return habilitados_; }
    // The regime's caption on the situation label and which situation selector is shown.
    const QString& RotuloSituacao() const { return rotuloSituacao_; }
    bool CSTVisivel() const { return cstVisivel_; }
    bool CSOSNVisivel() const { return csosnVisivel_; }

    struct Grupo;   // the columns of PIS or of COFINS (the two taxes are twins)

private:
    // The written item's reactions (ValoresEscritos).
    void abrirEscrito();
    bool sairCampoEscrito(const QString& coluna);
    void seguirValorProduto();
    void icmsEscrito(const QString& coluna);
    void contribuicaoEscrita(const Grupo& g, const QString& coluna);
    // Moves the item's written amounts by what `regra` gives for the change of the columns named
    // (their values before it in anterior_).
    void seguirRegras(const std::function<void(CalculoImpostoItem&)>& regra, std::initializer_list<const char*> mudadas);
    void habilitarIPI();
    // The pages of the item's kind: a service's ISSQN page open and its ICMS inputs closed, goods
    // the other way round.
    void abrirPaginasDoTipo();
    void desabilitarContribuicao(const Grupo& g);
    void habilitarContribuicao(const Grupo& g);
    void limparContribuicao(const Grupo& g);
    void calcularContribuicao(const Grupo& g);

    bool calculoAtivo() const;
    bool listaCST() const;
    bool listaCSOSN() const;
    double valorOperacaoComIPI() const;
    double valorOperacaoSemIPI() const;
    int posicaoIPIIncluso() const;   // 0 "Sim", 1 "Não", -1 none
    void calcularPartilha(double b);
    void habilitar(std::initializer_list<const char*> colunas);
    void desabilitar(std::initializer_list<const char*> colunas);

    ItemNotaFiscal& item_;
    const ContextoTributacao& ctx_;
    // The item as it opened and as the last trigger left it: what a change is measured from.
    ItemNotaFiscal aberto_, anterior_;
    QSet<QString> habilitados_;
    QString rotuloSituacao_;
    bool cstVisivel_ = false;
    bool csosnVisivel_ = false;
};

// Rounds to two places as the deferral of CST 51 does: times 100 in extended precision, nearest
// integer with ties to the even one, times 0.01.
double ArredondarDuasCasas(double valor);

} // namespace zel::fiscal
