#pragma once
// The receivable titles picked in the hand-over selection (TFrm_Caixa_Selecmultiplos) and the
// custody selection (TFrm_Caixa_ContasReceber_Custodia): their filter, their two-level tree and
// the buffer of ticked titles (CDS_Tmp_Itens_SaqueDeposito) with its total.
#include "financial/lista_arvore.h"
#include "financial/pagamento_multiplo.h"

namespace zel::financeiro {

enum class SelecaoModo {
    Repasse,   // titles "Aberta" or "Reembolso" handed over to a supplier
    Custodia,  // titles "Aberta" going into a custody batch
};

struct PainelSelecao {
    bool tipoDocumento = false;
    int tipoDocumentoId = 0;
    bool cliente = false;
    int clienteId = 0;
    bool vendedor = false;
    int vendedorId = 0;
    bool emissao = false;
    QString emissaoDe, emissaoAte;
    bool vencimento = true;
    QString vencimentoDe, vencimentoAte;
};

TFiltro_SQL MontarFiltroSelecao(SelecaoModo modo, const PainelSelecao& f);

// A row of the selection tree (level 0 account, level 1 instalment).
struct TTreeDataSelecao {
    QString F_ID, F_Tipo, F_Status, F_Doc, F_ReceberDe, F_Valor_Apagar, F_Vencimento, F_Checked,
        F_Numero, F_Fonte;
};
struct NoSelecao {
    TTreeDataSelecao conta;
    QVector<TTreeDataSelecao> parcelas;
};

// Reads the accounts and their instalments under the filter. An account row reads "Vencida" when
// one of its instalments is due today or earlier; in the hand-over selection "Aberta" when none is.
QVector<NoSelecao> CarregarSelecao(SelecaoModo modo, const TFiltro_SQL& f, const QDate& hoje = QDate::currentDate());

// One row of CDS_Tmp_Itens_SaqueDeposito.
struct ItemSelecionado {
    int id_parcela = 0;
    QString documento, status, vencimento, valor, numero, nome_cliente, juros, descontos;
};

class SelecaoTitulos {
public:
    // A tick changed on an instalment row of the account row `conta`.
    void Marcar(const TTreeDataSelecao& parcela, const TTreeDataSelecao& conta, bool marcado);
    void Remover(int indice);
    void Limpar() { itens_.clear(); }
    const QVector<ItemSelecionado>& itens() const { return itens_; }
    texto::Moeda Total() const;
    // "Total" as a plain number ("150,5"; "0" when nothing is picked).
    QString TotalTexto() const;
    QVector<TituloRepasse> Titulos() const;

private:
    QVector<ItemSelecionado> itens_;
};

// The custody dialog's "Salvar": missing fields give "Campos (...) devem estar preenchidos antes
// de salvar!"; empty when it may save.
QString ValidarCustodia(const QString& totalTexto, const QString& bordero, int idConta, const SelecaoTitulos& s);

// Puts the picked titles into custody as one unit of work: each title still "Aberta" becomes "20"
// with the batch text, the account and the custody moment. A title that is no longer open (paid,
// reversed, in another batch) or no longer exists is left as it is; the result lists them as
// "account number / instalment number".
QStringList GravarCustodia(const SelecaoTitulos& s, const QString& bordero, int idConta,
                           const QDateTime& agora = QDateTime::currentDateTime());

// Validates (showing the message) and saves; titles left out are named in a warning. True when
// at least one title went into the batch.
bool SalvarCustodia(const SelecaoTitulos& s, const QString& totalTexto, const QString& bordero, int idConta);

} // namespace zel::financeiro
