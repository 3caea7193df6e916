#pragma once
// The read side of the fiscal records: the note list of the fiscal module, the items of a note,
// correction letters, voided ranges, one note's status, the matching grid of an NF-e import, and
// the sums and record lists the monthly fiscal books (EFD ICMS/IPI) are built from. It writes
// nothing. Value members answer 0 when nothing matches; query members hand an open dataset to the
// caller; loaders (Carregar...) reopen one of the module's datasets. Database errors reach the
// caller.
#include "platform/db/dataset.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>

class TDMPesquisaFiscal : public QObject {
    Q_OBJECT
public:
    explicit TDMPesquisaFiscal(QObject* parent = nullptr);
    ~TDMPesquisaFiscal() override;

    // --- datasets --------------------------------------------------------------------------
    // The note list: VIEW_NOTA_FISCAL outer-joined to PARTICIPANTE with the list's columns and
    // labels (NFE_NNF "Número", NFE_TPNF "Entrada"/"Saída"/"Ent. Prod.", NFE_STATUS_DESCRICAO, ...).
    zel::db::DataSet* cdsNotaFiscal;
    // The items of one note by NFI_NITEM, with product code and name and the commercial unit.
    zel::db::DataSet* cdsNotaFiscalItem;
    // The correction letters of one note (NCC_STATUS shown "Aberta"/"Enviada"); the picker's copy
    // holds the letters still "A".
    zel::db::DataSet* cdsCartaCorrecao;
    zel::db::DataSet* cdsCartaCorrecaoPesquisar;
    // Every voided range.
    zel::db::DataSet* cdsNotaFiscalInutilizacao;
    // In memory: the items of an NF-e document being matched to own products during an import.
    zel::db::DataSet* cdsNfeItemImportar;
    // Fiscal-book rows of the assessment editors, opened by the loaders below.
    zel::db::DataSet* cdsE111;
    zel::db::DataSet* cdsE112;
    zel::db::DataSet* cdsE113;
    zel::db::DataSet* cdsE116;
    zel::db::DataSet* cdsE210;
    zel::db::DataSet* cdsE220;
    zel::db::DataSet* cdsE230;
    zel::db::DataSet* cdsE240;
    zel::db::DataSet* cdsE250;
    zel::db::DataSet* cdsE530;
    zel::db::DataSet* cdsE510Pesquisa;
    // IPI of a period by item CFOP and IPI CST (GetSpedE510).
    zel::db::DataSet* cdsE510;
    // Adjustment codes of one state (parameter AAI_UF).
    zel::db::DataSet* cdsSPEDAjusteApuracaoICMS;
    zel::db::DataSet* cdsSPEDAjusteApuracaoE220;
    // Products with their stock and sale price at a date (PesquisarProdutoInventario).
    zel::db::DataSet* cdsProdutoInventario;

    // --- the note list and its companions ---------------------------------------------------
    // The list's statement without conditions (ends in "WHERE 1 = 1", so " AND ..." may follow).
    static QString SqlNotaFiscal();
    // Reopens cdsNotaFiscal with Condicao (" AND ..." built from fixed texts by the caller; every
    // value bound through Parametros) appended, ordered by number (descending) and id.
    void CarregarNotaFiscal(const QString& Condicao = QString(), const QVariantMap& Parametros = {});
    void CarregarNotaFiscalItem(int CodigoNotaFiscal);
    void CarregarCartaCorrecao(int CodigoNotaFiscal);
    void CarregarCartaCorrecaoPesquisar(int CodigoNotaFiscal);
    void CarregarNotaFiscalInutilizacao();
    // NFE_STATUS of the note; empty text when not found.
    QString GetNotaFiscalStatus(int Identificador);

    // --- IPI assessment (E520) ---------------------------------------------------------------
    double GetSpedE520VL_SD_ANT_IPI(const QDate& DataInicial, const QDate& DataFinal);
    double GetSpedE520VL_DEB_IPI(const QDate& DataInicial, const QDate& DataFinal);
    double GetSpedE520VL_CRED_IPI(const QDate& DataInicial, const QDate& DataFinal);
    double GetSpedE520VL_OC_IPI(const QDate& DataInicial, const QDate& DataFinal);
    double GetSpedE520VL_OD_IPI(const QDate& DataInicial, const QDate& DataFinal);

    // --- ICMS assessment (E110) --------------------------------------------------------------
    double GetSpedE110VL_TOT_DEBITOS(const QDate& DataInicial, const QDate& DataFinal);
    double GetSpedE110VL_TOT_CREDITOS(const QDate& DataInicial, const QDate& DataFinal);
    double GetSpedE110VL_TOT_AJ_DEBITOS(const QDate& DataInicial, const QDate& DataFinal);
    double GetSpedE110VL_ESTORNOS_CRED(const QDate& DataInicial, const QDate& DataFinal);
    double GetSpedE110VL_TOT_AJ_CREDITOS(const QDate& DataInicial, const QDate& DataFinal);
    double GetSpedE110VL_ESTORNOS_DEB(const QDate& DataInicial, const QDate& DataFinal);
    double GetSpedE110VL_TOT_DED(const QDate& DataInicial, const QDate& DataFinal);
    double GetSped110DEB_ESP(const QDate& DataInicial, const QDate& DataFinal);
    double GetSped110VL_SLD_CREDOR_ANT(const QDate& DataInicial, const QDate& DataFinal);
    // The month's E111 rows with their adjustment code rows.
    std::unique_ptr<zel::db::DataSet> GetSpedE111(const QDate& DataInicial, const QDate& DataFinal);

    // --- ICMS substitution assessment (E200/E210) ---------------------------------------------
    // ESTADO: one row per participant state with substitution ICMS in the period; participants
    // without a state are not filed under any.
    std::unique_ptr<zel::db::DataSet> GetSpedE200(const QDate& Inicial, const QDate& Final);
    // The participants of the period's ST notes that have no state, so no ST assessment: PRT_ID,
    // PRT_NOME (empty when the participant is not registered) and their VL_ICMS_ST, by PRT_ID.
    std::unique_ptr<zel::db::DataSet> GetSpedE200SemEstado(const QDate& Inicial, const QDate& Final);
    double GetSpedE210SLD_CRED_ANT_ST(const QDate& DataInicial, const QDate& DataFinal, const QString& UF);
    double GetSpedE210VL_DEVOL_ST(const QDate& DataInicial, const QDate& DataFinal, const QString& UF);
    double GetSpedE210VL_RESSARC_ST(const QDate& DataInicial, const QDate& DataFinal, const QString& UF);
    double GetSpedE210VL_OUT_CRED_ST(const QDate& DataInicial, const QDate& DataFinal, const QString& UF);
    double GetSpedE210VL_RETENCAO_ST(const QDate& DataInicial, const QDate& DataFinal, const QString& UF);
    double GetSpedE210VL_OUT_DEB_ST(const QDate& DataInicial, const QDate& DataFinal, const QString& UF);
    double GetSpedE210VL_DEDUCOES_ST(const QDate& DataInicial, const QDate& DataFinal, const QString& UF);
    double GetSpedE210DEB_ESP_ST(const QDate& DataInicial, const QDate& DataFinal, const QString& UF);

    // --- fiscal-book documents -----------------------------------------------------------------
    // Any authorised, cancelled or denied note or voided range in the period (in February any
    // product at all also counts).
    bool GetPossuiMovimentacao(const QDate& DataInicial, const QDate& DataFinal);
    std::unique_ptr<zel::db::DataSet> GetSpedNFeC100(const QDate& DataInicial, const QDate& DataFinal);
    std::unique_ptr<zel::db::DataSet> GetSpedNFeInutilizacaoC100(const QDate& DataInicial, const QDate& DataFinal);
    std::unique_ptr<zel::db::DataSet> GetSpedNFeC170(int CodigoNFe);
    std::unique_ptr<zel::db::DataSet> GetSpedNFeC190(int CodigoNFe);
    // The same for a whole month in one statement each, ordered by note (NFI_NFE_ID) and then as
    // the two above order one note's rows: the C170 columns of the items of the month's authorised
    // purchases that are not complementary, and C190's totals of every authorised note of GetSpedNFeC100.
    std::unique_ptr<zel::db::DataSet> GetSpedNFeC170Mes(const QDate& DataInicial, const QDate& DataFinal);
    std::unique_ptr<zel::db::DataSet> GetSpedNFeC190Mes(const QDate& DataInicial, const QDate& DataFinal);
    // The same two for the notes given (ids of GetSpedNFeC100's rows, each bound on its own): what
    // the concurrent mode reads for each batch of documents, on the session given.
    std::unique_ptr<zel::db::DataSet> GetSpedNFeC170Notas(const QList<int>& Notas,
                                                          zel::db::Connection& c = zel::db::Connection::shared());
    std::unique_ptr<zel::db::DataSet> GetSpedNFeC190Notas(const QList<int>& Notas,
                                                          zel::db::Connection& c = zel::db::Connection::shared());
    // The batch mode's C100: the ids of GetSpedNFeC100's documents in its order, then the rows of
    // the notes given (each id bound on its own, in the same order), so that a month is read batch
    // by batch and never held whole.
    QList<int> GetSpedNFeC100Ids(const QDate& DataInicial, const QDate& DataFinal);
    std::unique_ptr<zel::db::DataSet> GetSpedNFeC100Notas(const QList<int>& Notas,
                                                          zel::db::Connection& c = zel::db::Connection::shared());
    // Consumer notes (model 02): per model, series, sub-series and day the first and last number
    // and the totals (a cancelled note keeps its number in the range and counts 0).
    std::unique_ptr<zel::db::DataSet> GetSpedNFeC300(const QDate& DataInicial, const QDate& DataFinal);
    std::unique_ptr<zel::db::DataSet> GetSpedNFeC310Canceladas(const QDate& DataEmissao, const QString& Serie,
                                                               const QString& SubSerie, int Inicial, int Final);
    // The ICMS situation (CST_ICMS) compared by C321 is the one C320 lists.
    std::unique_ptr<zel::db::DataSet> GetSpedC320(const QDate& DataInicial, const QDate& DataFinal, const QDate& DataEmissao,
                                                  const QString& Serie, const QString& SubSerie);
    std::unique_ptr<zel::db::DataSet> GetSpedC321(const QDate& DataEmissao, const QString& Serie, const QString& SubSerie,
                                                  const QDate& DataInicial, const QDate& DataFinal, const QString& CST,
                                                  int CFOP, double Aliquota);
    std::unique_ptr<zel::db::DataSet> GetSpedC350(const QDate& DataInicial, const QDate& DataFinal);
    std::unique_ptr<zel::db::DataSet> GetSpedC370(int CodigoNFe);
    std::unique_ptr<zel::db::DataSet> GetSpedC390(int CodigoNFe);
    // Energy, water and gas notes (models 06, 28, 29).
    std::unique_ptr<zel::db::DataSet> GetSpedC500(const QDate& DataInicial, const QDate& DataFinal);
    std::unique_ptr<zel::db::DataSet> GetSpedC510(int Identificador);
    std::unique_ptr<zel::db::DataSet> GetSpedC590(int Identificador);
    // Transport (models 07 ... 57) and communication (21, 22) notes.
    std::unique_ptr<zel::db::DataSet> GetSpedD100(const QDate& DataInicial, const QDate& DataFinal);
    std::unique_ptr<zel::db::DataSet> GetSpedD110(int Identificador);
    std::unique_ptr<zel::db::DataSet> GetSpedD190(int Identificador);
    std::unique_ptr<zel::db::DataSet> GetSpedD500(const QDate& DataInicial, const QDate& DataFinal);
    std::unique_ptr<zel::db::DataSet> GetSpedD590(int Identificador);
    // Participants of the period's authorised, cancelled or denied notes and of the month's E113
    // and E240 rows.
    std::unique_ptr<zel::db::DataSet> GetSpedParticipante(const QDate& DataInicial, const QDate& DataFinal);
    // Reopens cdsE510 for the period.
    void GetSpedE510(const QDate& DataInicial, const QDate& DataFinal);

    // --- block 0 and block H ------------------------------------------------------------------
    // Stock value at Data (movements of Data itself included) at the products' sale prices.
    double GetInventarioTotal(const QDate& Data);
    // Reopens cdsProdutoInventario for Data.
    void PesquisarProdutoInventario(const QDate& Data);

    // --- loaders of the assessment editors ----------------------------------------------------
    void CarregarE111(const QDate& DataInicial, const QDate& DataFinal);
    void CarregarE112(int IdentificadorE111);
    void CarregarE113(int IdentificadorE111);
    void CarregarE116(const QDate& DataInicial, const QDate& DataFinal);
    void CarregarE220(int Ano, int Mes, const QString& UF);
    void CarregarE230(int IdentificadorE220);
    void CarregarE240(int IdentificadorE220);
    void CarregarE250(int Ano, int Mes, const QString& UF);
    void CarregarE530(int Ano, int Mes);

private:
    double valor(const QString& sql, const QVariantMap& params) const;
};

// The one instance, created on first use and kept for the run.
TDMPesquisaFiscal& DMPesquisaFiscal();
void DestruirDMPesquisaFiscal();
