#pragma once
// The monthly tax assessment behind "Apuração de Impostos - SPED Fiscal": the ICMS (E110), ICMS-ST
// (E210, one per state) and IPI (E520) lines computed from the fiscal query module's sums, and the
// kept rows of the SPED_E tables (balances, adjustments with their processes and documents,
// obligations) listed, prepared for their editors and deleted. No widgets: the screen and the
// editors only show what this prepares.
#include "platform/db/dataset.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class TDMPesquisaFiscal;
class TDMManutencaoFiscal;

namespace zel::sped {

// --- the computed lines ---------------------------------------------------------------------------

// E110 lines 02 to 15.
struct TApuracaoICMS {
    double VL_TOT_DEBITOS = 0;              // 02
    double VL_AJ_DEBITOS = 0;               // 03
    double VL_TOT_AJ_DEBITOS = 0;           // 04
    double VL_ESTORNOS_CRED = 0;            // 05
    double VL_TOT_CREDITOS = 0;             // 06
    double VL_AJ_CREDITOS = 0;              // 07
    double VL_TOT_AJ_CREDITOS = 0;          // 08
    double VL_ESTORNOS_DEB = 0;             // 09
    double VL_SLD_CREDOR_ANT = 0;           // 10
    double VL_SLD_APURADO = 0;              // 11
    double VL_TOT_DED = 0;                  // 12
    double VL_ICMS_RECOLHER = 0;            // 13
    double VL_SLD_CREDOR_TRANSPORTAR = 0;   // 14
    double DEB_ESP = 0;                     // 15
};

// One state's E210.
struct TApuracaoST {
    QString UF;
    int Ano = 0, Mes = 0;
    double VL_SLD_CRED_ANT_ST = 0, VL_DEVOL_ST = 0, VL_RESSARC_ST = 0, VL_OUT_CRED_ST = 0, VL_AJ_CREDITOS_ST = 0,
           VL_RETENCAO_ST = 0, VL_OUT_DEB_ST = 0, VL_AJ_DEBITOS_ST = 0, VL_SLD_DEV_ANT_ST = 0, VL_DEDUCOES_ST = 0,
           VL_ICMS_RECOL_ST = 0, VL_SLD_CRED_ST_TRANSPORTAR = 0, DEB_ESP_ST = 0;
};

// E520 lines 02 to 08.
struct TApuracaoIPI {
    double VL_SD_ANT_IPI = 0;   // 02
    double VL_DEB_IPI = 0;      // 03
    double VL_CRED_IPI = 0;     // 04
    double VL_OD_IPI = 0;       // 05
    double VL_OC_IPI = 0;       // 06
    double VL_SC_IPI = 0;       // 07
    double VL_SD_IPI = 0;       // 08
};

// Lines 11, 13 and 14 from the others. A credit carried by line 11 stays in line 14 when the
// deductions also exceed the balance due: their excess is added to it, never put in its place.
void FecharApuracaoICMS(TApuracaoICMS& a);
// VL_SLD_DEV_ANT_ST, VL_SLD_CRED_ST_TRANSPORTAR and VL_ICMS_RECOL_ST from the others; the amount
// due is never negative (excess deductions are carried as credit, as in the ICMS assessment).
void FecharApuracaoST(TApuracaoST& a);
// Lines 07 and 08 from 02 to 06.
void FecharApuracaoIPI(TApuracaoIPI& a);

TApuracaoICMS CalcularApuracaoICMS(TDMPesquisaFiscal& dm, const QDate& DataInicial, const QDate& DataFinal);
// One row per state of GetSpedE200, in its order.
std::vector<TApuracaoST> CalcularApuracaoST(TDMPesquisaFiscal& dm, const QDate& DataInicial, const QDate& DataFinal);
TApuracaoIPI CalcularApuracaoIPI(TDMPesquisaFiscal& dm, const QDate& DataInicial, const QDate& DataFinal);

// --- the month -------------------------------------------------------------------------------------

// "Janeiro" ... "Dezembro".
const QStringList& NomesMesesApuracao();

struct TPeriodoApuracao {
    QDateTime FDataInicial;   // day 1 at 00:00
    QDateTime FDataFinal;     // last day at 23:59:59.999
    QString Referencia;       // "Março/2017"
    bool valido() const { return FDataInicial.isValid(); }
    int Ano() const { return FDataInicial.date().year(); }
    int Mes() const { return FDataInicial.date().month(); }
};
// IndiceMes 0 for January.
TPeriodoApuracao PeriodoApuracao(int IndiceMes, int Ano);

// --- the kept rows ---------------------------------------------------------------------------------

enum class TListaApuracao { E110, E111, E116, E210, E220, E250, E510, E530 };
enum class TFilhoApuracao { E112, E113, E230, E240 };

// Opens the maintenance module's dataset of a table on one row (-1: none), with its labels,
// required fields and database-numbered key. Table: "E111" ... "E530" (not E110: see below).
zel::db::DataSet* AbrirManutencaoApuracao(TDMManutencaoFiscal& dm, const QString& Tabela, int Identificador);
// The E110 dataset (list and editor alike) on the month's rows.
zel::db::DataSet* AbrirManutencaoE110(TDMManutencaoFiscal& dm, int Ano, int Mes);

// Deletes an ICMS (E111) or ST (E220) adjustment together with its processes and documents in one
// unit of work; on failure the deletion's warning and SilentAbort, nothing deleted.
void ExcluirAjusteICMS(int Identificador);
void ExcluirAjusteST(int Identificador);

// The screen's state: the month, the computed lines, the ST grid and the row lists.
class TApuracaoSPEDFiscal : public QObject {
    Q_OBJECT
public:
    explicit TApuracaoSPEDFiscal(QObject* parent = nullptr);

    TPeriodoApuracao Periodo;
    TApuracaoICMS ICMS;
    TApuracaoIPI IPI;
    // The ST grid, in memory, one row per state (Ano, Mes, UF and the thirteen E210 amounts).
    zel::db::DataSet* cdsE210;

    // Chooses the month and recomputes every line and list, in the screen's order.
    void Selecionar(int IndiceMes, int Ano);
    // The dataset a list shows.
    zel::db::DataSet* Lista(TListaApuracao l) const;
    void RecarregarLista(TListaApuracao l);
    // The ST adjustment and obligation lists of the ST grid's current row (closed when it has none).
    void CarregarListasST();

    // "Novo": the maintenance dataset with a new row and its presets; nullptr (after the
    // information "A referência é de preenchimento obrigatório!") without a month. The ST
    // adjustments and obligations (E220, E250) take the state, year and month of the ST grid's
    // current row; with the grid empty, nullptr after the information MsgSemApuracaoST.
    zel::db::DataSet* PrepararNovo(TListaApuracao l);
    static QString MsgSemApuracaoST();
    // "Editar": the maintenance dataset in edit on the list's row; nullptr on an empty list.
    zel::db::DataSet* PrepararEdicao(TListaApuracao l);
    // "Excluir": deletes the list's row (the ICMS adjustments after the question) and reloads the
    // list; false when nothing was deleted. A failed delete shows its warning and throws SilentAbort.
    bool Excluir(TListaApuracao l);

    // Children of an adjustment being edited (Pai: the E111 or E220 dataset). Novo and Editar give
    // nullptr while the parent is being inserted or (Editar) the child list is empty.
    static zel::db::DataSet* ListaFilho(TFilhoApuracao f);
    static void CarregarFilhos(TFilhoApuracao f, zel::db::DataSet* Pai);
    static zel::db::DataSet* PrepararNovoFilho(TFilhoApuracao f, zel::db::DataSet* Pai);
    static zel::db::DataSet* PrepararEdicaoFilho(TFilhoApuracao f, zel::db::DataSet* Pai);
    static bool ExcluirFilho(TFilhoApuracao f);

signals:
    void calculado();

private:
    void MontarST();
};

} // namespace zel::sped
