#pragma once
// The fiscal data module: the editing chains of a note, its items and the tables that hang off
// them, the datasets other areas bind to (instalments of a note, receivables for a remittance,
// packing list, commission, fiscal-book rows), and the small reads and writes the editors, the
// issuance console, the import of NF-e documents and the stock posting ask of it.
//
// Lookups open a query of their own on the connection given (the shared one by default); a row
// lookup hands back an open dataset that belongs to the caller, a value lookup answers its default
// when nothing matches. They begin no transaction and let a database error reach the caller.
// Writers run in the caller's unit of work unless they say otherwise.
#include "platform/db/dataset.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <functional>

struct TProd;

namespace zel::db {
class Connection;
}

namespace zel::fiscal {
class DestinoItem;
struct TotaisNF;
}

class TDMManutencaoFiscal : public QObject {
    Q_OBJECT
public:
    explicit TDMManutencaoFiscal(QObject* parent = nullptr);
    ~TDMManutencaoFiscal() override;

    // --- the note (NOTA_FISCAL) ---------------------------------------------------------
    // One note with its CFOP, participant, carrier and seller names (parameter NFE_ID); only
    // the table's own columns are written back, the row found by NFE_ID. After insert: the
    // defaults of a new note (parameter row copied when there is one); before post: the
    // book-keeping date and the key; calculated totals cNFE_... from the items.
    zel::db::DataSet* cdsNotaFiscal;
    void cdsNotaFiscalAfterInsert(zel::db::DataSet& DataSet);
    void cdsNotaFiscalBeforePost(zel::db::DataSet& DataSet);
    void cdsNotaFiscalCalcFields(zel::db::DataSet& DataSet);
    // The same calculated totals from the note's totals worked out already (its items' sums).
    static void PreencherTotaisNotaFiscal(zel::db::DataSet& DataSet, const zel::fiscal::TotaisNF& Totais);

    // --- the item (NOTA_FISCAL_ITEM) ----------------------------------------------------
    // One item with its product's columns (ColunasProdutoDoItem; parameter NFI_ID). After insert:
    // stock flag "S", next item number of the note in cdsNotaFiscal, automatic calculation "S",
    // total indicator 1; before post: the key, and the item number made unique inside the note
    // (taken again under a lock on the note when another item took it meanwhile); calculated
    // NFI_VALOR_CALCULADO_TOTAL.
    zel::db::DataSet* cdsNotaFiscalItem;
    // What the item chain reads beside the item's own columns, for a statement over
    // NOTA_FISCAL_ITEM as `item` joined to MATERIA_PRIMA as `produto`: the product's code and name
    // (CODIGO, NOME), grid flag and grid (PTR_UTILIZAR_GRADE, PTR_GRD_ID) and price table
    // (PTR_PRODUTO_TABELA), and the item's stored grid rows as LinhasDaGradeLidas takes them
    // (GRADE_LINHAS). A list that reads them holds all an item's editor opens on.
    static QString ColunasProdutoDoItem(const QString& item = QStringLiteral("I"),
                                        const QString& produto = QStringLiteral("M"));
    // The grid rows of GRADE_LINHAS (Linha, Coluna, Quantidade each, as stored), none for a null.
    static QList<QVariantList> LinhasDaGradeLidas(const QVariant& GradeLinhas);
    // The next item number of the note the item chain's next insert takes instead of asking the
    // server, when the caller already knows it (the note editor's list holds every item): used
    // once. The save checks it under the note's lock all the same.
    std::optional<int> ProximoItemConhecido;
    void cdsNotaFiscalItemAfterInsert(zel::db::DataSet& DataSet);
    void cdsNotaFiscalItemBeforePost(zel::db::DataSet& DataSet);
    void cdsNotaFiscalItemCalcFields(zel::db::DataSet& DataSet);
    // In-memory colour/size quantities of the item being edited: Linha, Coluna, Quantidade.
    zel::db::DataSet* cdsNotaFiscalItemGrade;

    // The item's part of the note total, as its NF-e writes it (fiscal/valores_nota.h): products -
    // discount - exempted ICMS + ICMS ST + freight + insurance + other + import tax + IPI, each at
    // cents, empty values as zero.
    static double ValorTotalItem(const zel::db::DataSet& Item);

    // --- inserts for writers outside the chains (import of NF-e documents, notes from orders) -
    // The columns each statement binds (a fixed list: the columns outside writers may fill).
    static const QStringList& ColunasNotaFiscalInserir();
    static const QStringList& ColunasNotaFiscalItemInserir();
    // Inserts one row: every column of the list is bound, from Parametros or NULL; a name that is
    // not in the list is refused (DbError). Runs in the caller's unit.
    void sqlNotaFiscalInserir(const QVariantMap& Parametros, zel::db::Connection& c);
    void sqlNotaFiscalInserir(const QVariantMap& Parametros);
    void sqlNotaFiscalItemInserir(const QVariantMap& Parametros, zel::db::Connection& c);
    void sqlNotaFiscalItemInserir(const QVariantMap& Parametros);

    // --- satellites -----------------------------------------------------------------------
    zel::db::DataSet* cdsNotaFiscalDI;           // of NFD_NFI_ID
    zel::db::DataSet* cdsNotaFiscalAdicao;       // of NFA_NFD_ID
    zel::db::DataSet* cdsNotaFiscalExportacao;   // of NFI_ID (NFX_NFI_ID)
    zel::db::DataSet* cdsNotaFiscalLote;         // of NFL_NFI_ID
    zel::db::DataSet* cdsNotaFiscalReferencia;   // of NFR_NFE_ID
    zel::db::DataSet* cdsNotaFiscalLacre;        // of NFL_NFE_ID
    zel::db::DataSet* cdsNotaFiscalProcesso;     // of NFP_NFE_ID
    zel::db::DataSet* cdsCartaCorrecao;          // of NCC_ID
    // The note a new correction letter belongs to: the note selected in the fiscal query
    // module's note list, set by that module (or the screen) before inserting.
    int CodigoNotaFiscalCartaCorrecao = -1;

    // Replaces the colour/size rows of item Codigo by the records of cdsGrade (Linha, Coluna,
    // Quantidade; zero quantities too), all in one insert; a new item (ItemNovo: its key was just
    // taken) has no rows to delete first. Inside a transaction it writes in the caller's, which
    // rolls back as a whole when it fails; outside one it is a unit of its own. Errors reach the
    // caller.
    void GravarNotaFiscalItemGrade(int Codigo, const zel::db::DataSet& cdsGrade, bool ItemNovo = false);
    // The same for rows given as (line, column, quantity), on connection c. Every writer of an
    // item's grid goes through the server's routine zel_nota_fiscal_item_grade, as here.
    static void GravarLinhasDaGrade(zel::db::Connection& c, int Codigo, const QList<QVariantList>& linhas,
                                    bool ItemNovo);
    // Rows as that routine takes them: one JSON text, [[line, column, quantity], ...].
    static QString TextoDaGrade(const QList<QVariantList>& linhas);
    // The records of a grid data set as those rows (Linha, Coluna, Quantidade each).
    static QList<QVariantList> LinhasDaGrade(const zel::db::DataSet& cdsGrade);
    // One batch row of an item; dates and price stored empty when not given (invalid / <= 0).
    // On failure: warning "Não foi possível inserir o Lote na Nota Fiscal. Motivo: ..." and
    // SilentAbort (the caller rolls back).
    void InserirNotaFiscalItemLote(int CodigoNotaFiscalItem, const QString& Lote, double Quantidade,
                                   const QDateTime& DataVencimento, const QDateTime& DataFabricacao, double Preco);
    // The batches of an imported item as batch rows, in order: its traced batches (rastro, layout
    // 4.00), each with the consumer's maximum price of its medicine group, then the medicine
    // entries that carry a batch (med, up to layout 3.10).
    void InserirMedicamentos(const TProd& Prod, int CodigoItemNF);

    // --- financial, packing-list, commission and fiscal-book datasets ------------------------
    zel::db::DataSet* cdsLancamento;             // instalments of the note CPR_NFE_ID
    zel::db::DataSet* cdsContasReceberAberta;    // slip receivables not yet in a remittance
    zel::db::DataSet* cdsContasReceberRetorno;   // slip receivables still open
    zel::db::DataSet* cdsRemessa;
    zel::db::DataSet* cdsNotaFiscalRomaneio;     // authorised exit notes
    zel::db::DataSet* cdsComissao;               // sales and commission per seller
    zel::db::DataSet* cdsE110;
    zel::db::DataSet* cdsE111;
    zel::db::DataSet* cdsE112;
    zel::db::DataSet* cdsE113;
    zel::db::DataSet* cdsE116;
    zel::db::DataSet* cdsE210;
    zel::db::DataSet* cdsE220;
    zel::db::DataSet* cdsE230;
    zel::db::DataSet* cdsE240;
    zel::db::DataSet* cdsE250;
    zel::db::DataSet* cdsE510;
    zel::db::DataSet* cdsE530;
    zel::db::DataSet* cdsSPEDAjusteApuracaoICMS;
    zel::db::DataSet* cdsSPEDAjusteApuracaoE220;
    zel::db::DataSet* cdsObrigacaoRecolher;
    zel::db::DataSet* cdsObrigacaoRecolherE250;
    zel::db::DataSet* cdsApuracaoIPI;

    // --- lookups ---------------------------------------------------------------------------
    // The 27 states with their IBGE codes (Codigo, Descricao), AC ... TO.
    zel::db::DataSet* cdsEstado;
    void CarregarEstados(zel::db::DataSet& DataSet);
    // IBGE code of a state abbreviation; -1 when unknown.
    int GetCodigoEstado(const QString& Sigla) const;

    std::unique_ptr<zel::db::DataSet> GetEmpresa();
    std::unique_ptr<zel::db::DataSet> GetNotaFiscal(int CodigoNotaFiscal);
    std::unique_ptr<zel::db::DataSet> GetParticipante(int CodigoParticipante);
    std::unique_ptr<zel::db::DataSet> GetTransportadora(int CodigoTransportadora);
    std::unique_ptr<zel::db::DataSet> GetProduto(int Codigo);
    // What the item's grid check reads of a product, on a statement kept prepared on the session
    // (one round trip); a product not found has neither grid nor lot control.
    struct ProdutoGrade {
        bool grade = false;   // PTR_UTILIZAR_GRADE = 'S'
        bool lote = false;    // controlar_lote = 'S'
        int gradeId = 0;      // PTR_GRD_ID
    };
    ProdutoGrade GetProdutoGrade(int Codigo);
    // Called inside a new item's save, once the note's lock read has brought the product's flags
    // and before the row is written: the item editor's grid check. Unset, nothing is checked.
    std::function<void(const ProdutoGrade&)> ProdutoDoItemNovoLido;
    // Grid rows a new item's save stores in that same call, under the key it takes, when the
    // product has a grid (one without stores none). Unset, none are stored there.
    std::optional<QList<QVariantList>> GradeDoItemNovo;
    // Inside the save of an item already stored (Codigo), after its row: reads the product's flags
    // without a lock and applies the grid's rule in one call: a product without a grid keeps no
    // rows (the item's are deleted); with one, linhas replace the item's rows as a whole, and
    // nothing given leaves them as stored. Answers the flags read, for the editor's check.
    ProdutoGrade GravarGradeConferida(int Codigo, int Produto, const std::optional<QList<QVariantList>>& linhas);
    std::unique_ptr<zel::db::DataSet> GetParametros();
    // The note's ICMS and ISSQN totals as its NF-e writes them (fiscal/valores_nota.h).
    std::unique_ptr<zel::db::DataSet> GetTotalICMS(int Codigo);
    std::unique_ptr<zel::db::DataSet> GetTotalISSQN(int Codigo);
    std::unique_ptr<zel::db::DataSet> GetTotalNFE(int Codigo);
    std::unique_ptr<zel::db::DataSet> GetFinanceiroNFE(int Codigo);
    std::unique_ptr<zel::db::DataSet> GetFinanceiroNFEDuplicatas(int CodigoNF);
    std::unique_ptr<zel::db::DataSet> GetFinanceiroNFEProcesso(int CodigoNF);

    // --- note numbers (numeracao_nf.cpp) ------------------------------------------------------
    // Counters of the NF parameters row: each hands out the next number in one atomic statement,
    // so two users never get the same. Transacao true: a unit of its own (on failure a warning
    // "Não foi possível ... Motivo: ..." and SilentAbort); false: joins the caller's unit on the
    // shared connection and a failure raises DbError with the same text. -1 without a row.
    // A number already used by a note of the company of that model and series (one typed by
    // hand, say) is skipped: the counter moves on to the next free one. Modelo and Serie empty:
    // those of the parameters row.
    bool PossuiCodigoAutomaticamente(const QString& Modelo);   // a row numbers this model
    int GerarCodigoAutomaticamente(bool Transacao, const QString& Modelo = {}, const QString& Serie = {});
    bool PossuiCodigoAutomaticamenteSCAN();                    // SCAN notes are numbered
    int GerarCodigoAutomaticamenteSCAN(bool Transacao, const QString& Modelo = {}, const QString& Serie = {});
    static bool PossuiSerieSCANValida(const QString& Serie);   // digits only, 900 to 999
    static QString FormatarNumeroNotaFiscal(int Numero);       // nine digits, "000000042"
    // The number a typed text holds: its digits up to a "/" (what follows a slash, "1234/1", is
    // the series or the instalment, as the bookkeeping writes them, not part of the number); so
    // "000.000.042" as the DANFE prints it, "+000000042" and "42." are all number 42.
    static QString DigitosNumeroNotaFiscal(const QString& Texto);
    // Whether those digits are a note number: 1 to 999999999 (leading zeros aside). No digits at
    // all is no number yet, which the callers judge on their own.
    static bool NumeroNotaFiscalValido(const QString& Digitos);
    static const QString& MensagemNumeroInvalido();
    // Whether a typed number is plainly one: digits, or digits grouped by points as the DANFE
    // prints them ("000.000.042"); blanks around it aside. A blank text is no number yet.
    static bool NumeroNotaFiscalSimples(const QString& Texto);
    // The series a typed text is: its digits written as 0 to 9 (a full-width "２" is 2), the
    // blanks around it dropped; nothing when any other character is in it ("A", "2.0", "0x2") or
    // there are more than three digits, a series being a number from 0 to 999. Empty for a blank
    // text.
    static std::optional<QString> SerieNotaFiscal(const QString& Texto);
    static const QString& MensagemSerieInvalida();
    // What the unique key of note numbers (NOTA_FISCAL.NFE_NUMERACAO, a column the server works
    // out from the row) holds for a note: model, series and the number's digits without leading
    // zeros, and whose numbering it is ("E" the company's, "P" + participant a supplier's, TipoNF
    // 2); empty when the note has no number.
    static QString ChaveNumeracao(const QString& Modelo, const QString& Serie, const QString& Numero, int TipoNF,
                                  const QVariant& Participante);
    // The note other than ExcetoId holding that key; -1 when none.
    int NotaComNumeracao(const QString& Chave, int ExcetoId = -1);

    // --- notes from sales orders (notas_pedido.cpp) ---------------------------------------------
    // They open no unit of their own with Transacao false: the order import runs the header, the
    // items and the order statuses in one unit. Transacao true runs each in a unit of its own.
    // The header of a note for order CodigoVenda with the defaults of the NF parameters row held
    // by QryParametro (empty: no defaults); answers the new NFE_ID. ConferirCFOP: first refuses,
    // as ConferirParametrosNotaPedido does, a parameters' CFOP that is not registered. LinhaVenda:
    // what the header reads of the order, already read with the parameters (see
    // zel::fiscal::LerParametrosComVenda), so it is not read again. ChavesDeItens: how many items
    // the caller writes next in the same unit; their keys are taken with the note's.
    int InserirNF(int CodigoVenda, const zel::db::DataSet& QryParametro, bool Transacao, bool ConferirCFOP = false,
                  const QVariantMap* LinhaVenda = nullptr, int ChavesDeItens = 0);
    // One item for order item CodigoVendaItem (Quantidade units, number NumeroItem of note
    // CodigoNF, TipoNF the note type), with the product's tax settings and amounts; a grid product
    // (UtilizarGrade "S") gets its cells from Grade (CodigoItem, Linha, Coluna, Quantidade).
    void InserirNFItens(int CodigoNF, int CodigoVendaItem, double Quantidade, int NumeroItem, int TipoNF,
                        const QString& UFDestinatario, const QString& UtilizarGrade, zel::db::DataSet* Grade,
                        bool Transacao);
    struct ItemPedidoNF {
        int CodigoVendaItem = 0;
        double Quantidade = 0;
        QString UtilizarGrade;
    };
    // The items of many order items, as InserirNFItens makes each, numbered on from the note's
    // highest item: the numbers are reserved once, the note staying locked until the caller's unit
    // ends. What the items share (the note's participant, the company, the tax parameters and
    // rules) is read once and the order items with their products in one statement, so an item
    // costs its key and its insert alone.
    void InserirNFItensPedido(int CodigoNF, const QList<ItemPedidoNF>& Itens, int TipoNF, zel::db::DataSet* Grade,
                              bool Transacao);
    // The highest item number of the note, 0 without items.
    int GetNotaFiscalUltimoItem(int CodigoNotaFiscal);

    // --- validation before issue (validacao_nf.cpp) -------------------------------------------
    // The 40 checks of issuer, participant, pickup/delivery places and items on a dataset holding
    // the note's and the participant's columns (GetNotaFiscalNFe); the first failure is shown as a
    // warning and ends in SilentAbort.
    void ValidacaoNotaFiscal(const zel::db::DataSet& QryNotaFiscal);
    // The same checks without a box: the warning of the first failure, empty when all pass.
    QString MensagemValidacaoNotaFiscal(const zel::db::DataSet& QryNotaFiscal);
    // The destination indicator (1 internal, 2 interstate, 3 abroad) fits where the participant is.
    bool IdentificacaoOperacaoNFeValida(int CodigoParticipante, int IndicadorOperacao);

    // --- header save (gravacao_nf.cpp) ----------------------------------------------------------
    // Saves the note in cdsNotaFiscal (in insert or edit): header rules, then in one unit of work
    // the number (when it has none), the 44-digit access key, the consumption flag and the row;
    // a refused or failed save takes no number. Shows the refusal or the translated failure and
    // answers false; with MostrarMensagem also "Nota Fiscal salva com sucesso!". The row is put
    // in edit again. CampoRecusado receives the field a required-field refusal names. Numerar
    // false stores a note without number as it is, without number and key (the editor's silent
    // save before the first item: the number is taken when the user saves the note).
    bool GravarNotaFiscal(bool MostrarMensagem, QString* CampoRecusado = nullptr, bool Numerar = true);
    // The header rule that refuses the row in cdsNotaFiscal, empty when none does (no number taken).
    QString RegraCabecalhoNotaFiscal(const zel::db::DataSet& Nota);

    // --- note data services and pre-send checks (servicos_nf.cpp) -------------------------------
    // Open queries (the caller owns them); database errors reach the caller.
    std::unique_ptr<zel::db::DataSet> GetNotaFiscalNFe(int Identificador);           // note + CFOP + PARTICIPANTE
    std::unique_ptr<zel::db::DataSet> GetNotaFiscalReferenciaNFe(int Identificador);  // + NFR_PTR_CNPJ, NFP_PTR_CNPJ, NFP_PRT_IE
    std::unique_ptr<zel::db::DataSet> GetNotaFiscalItens(int Identificador);          // items + product, colour, size
    std::unique_ptr<zel::db::DataSet> GetNotaFiscalDI(int Identificador);             // declarations of an item
    std::unique_ptr<zel::db::DataSet> GetNotaFiscalAdicao(int Identificador);         // additions of a declaration
    std::unique_ptr<zel::db::DataSet> GetNotaFiscalItemLoteRegistro(int CodigoNotaFiscalItem);
    std::unique_ptr<zel::db::DataSet> GetNotaFiscalLotePorCodigo(int CodigoItem);
    std::unique_ptr<zel::db::DataSet> GetNotaFiscalItemGrade(int CodigoItem);         // Linha, Coluna, Quantidade
    std::unique_ptr<zel::db::DataSet> GetNotaFiscalVolumeLote(int Identificador);     // seal numbers NFL_NLACRE
    std::unique_ptr<zel::db::DataSet> GetNFeItemTribAprox(int CodigoNotaFiscalItem, const QString& UF);
    std::unique_ptr<zel::db::DataSet> GetNFeCabecalhoTribAprox(int CodigoNotaFiscal, const QString& UF);
    double GetNotaFiscalTotal(int Codigo);                       // sum of NFI_VTOTTRIB, 0 without items
    bool PossuiISSQN(int Codigo);                                // a service item
    QString GetNotaFiscalItemGradeDescricao(int Codigo);         // "M - 01 - 1,50; P - 02 - 2,00; "
    QString GetNotaFiscalRomaneio(int Codigo, const QString& NotasFiscais);   // "000007,000012"
    // Pre-send checks of the note list.
    bool PossuiItensNFe(int Identificador);
    bool NFePossuiNFeReferencia(int CodigoNF);
    int NFePosuiQuantidadeNFeReferencia(int CodigoNF);
    bool PossuiItemImportacaoSemDI(int Identificador);
    bool GetNotaFiscalAbertaEntrada(int CodigoNotaFiscal);       // type 2, status "A"
    bool GetNotaFiscalAbertaSaida(int CodigoNotaFiscal);         // type 1, status "A"
    bool IdentificacaoOperacaoCFOP(int Identificador, int IdentificadorOperacao);
    // CFOP correspondence save check: warns and SilentAbort on a duplicate or equal pair, on a pair
    // that is not an exit CFOP to the entry CFOP of its origin (MotivoCorrespondenciaInvalida), or on
    // a "CFOP Para" without a CFOP row; false.
    bool PossuiConfiguracaoCFOPCategoria(int CFOPDe, int CFOPAte, int CodigoConfiguracao);
    // Simples Nacional credit rate into the state rows of CSOSN 101, 201 and 900 (unit of its own).
    void AtualizarAliquotaSN(double Aliquota);
    // Releases the note's items from their sales-order items (Transacao as for the counters).
    void SetNotaFiscalLimparPedido(int Identificador, bool Transacao);
    // One tax-assessment row deleted by its key (Transacao as for the counters).
    void ExcluirE110(int Identificador, bool Transacao);
    void ExcluirE111(int Identificador, bool Transacao);
    void ExcluirE112(int Identificador, bool Transacao);
    void ExcluirE113(int Identificador, bool Transacao);
    void ExcluirE116(int Identificador, bool Transacao);
    void ExcluirE210(int Identificador, bool Transacao);
    void ExcluirE220(int Identificador, bool Transacao);
    void ExcluirE230(int Identificador, bool Transacao);
    void ExcluirE240(int Identificador, bool Transacao);
    void ExcluirE250(int Identificador, bool Transacao);
    void ExcluirE510(int Identificador, bool Transacao);
    void ExcluirE530(int Identificador, bool Transacao);

    // --- send batches, access key, EPEC and correction letters (envio_nf.cpp) -------------------
    int GerarLote();   // next send-batch number (atomic, unit of its own); -1 without a row
    void AtualizarNFeChave(int Identificador, const QString& Chave, bool Transacao);
    void AtualizarEnvioEPEC(int CodigoNotaFiscal, const QString& Protocolo, const QDateTime& DataAtualizacao,
                            bool Transacao);
    void AtualizarNFECartaCorrecao(int Codigo, const QString& Status, const QString& Protocolo, bool Transacao);
    int GetNFTipoEmissao(int CodigoNF);                 // NFE_TPEMIS, 1 when the note is missing
    int GetNotaFiscalTipoEmissao(int Identificador);    // the same
    QString GetProtocoloFaturamento(int NFeId);         // empty when missing
    std::unique_ptr<zel::db::DataSet> GetNotaFiscalTotalizador(int CodigoNotaFiscal);   // EPEC totals

    int GetCRT();                                   // 1 without a company row
    QString GetEmpresaCNPJ();
    QString GetEmpresaUF();
    int GetParticipanteIndicador(int CodigoParticipante);   // 1, 2, 3; -1 when missing
    bool GetNotaFiscalPossuiImportacao(int CodigoNotaFiscal);
    QString GetProdutoAtualizarEstoque(int Codigo);          // "S" without a row
    QString GetParametroNotaFiscalClassificacao();           // "T" without a row
    QString GetParametroNotaFiscalCFOP();                    // "C" without a row
    // Both of the above from one read.
    void GetParametroNotaFiscalClassificacaoECFOP(QString& Classificacao, QString& CFOP);
    QString GetParametroNotaFiscalImportacaoTipo();          // "R" without a row
    double GetValorTotalUltimo(int CodigoProduto, int TipoNotaFiscal, int CodigoNotaFiscalItem);
    double GetValorUltimo(int CodigoProduto, int TipoNotaFiscal, int CodigoNotaFiscalItem);
    // One more than the highest item number / correction-letter sequence of the note, 1 when none.
    int GetProximoItemNotaFiscal(int CodigoNotaFiscal);
    int GetProximaSequenciaCartaCorrecao(int CodigoNotaFiscal);
    // The same numbers taken for a row about to be inserted in the caller's unit on c: the note
    // row is locked first, so two users adding to one note never get the same number. The lock
    // lasts until the unit ends, so rows inserted in it may take this number and the ones after
    // it: a unit saving many items reserves once and numbers them from there.
    int ReservarItemNotaFiscal(int CodigoNotaFiscal, zel::db::Connection& c);
    int ReservarSequenciaCartaCorrecao(int CodigoNotaFiscal, zel::db::Connection& c);

    // The NF parameters' counters (PNF_NUMERO_CODIGO_ATUAL, PNF_SCAN_CODIGO_NNF, PNF_LOTE) hold the
    // last value handed out: this hands out the next in one atomic statement in the caller's unit
    // on c (or a unit of its own), so two users never get the same; -1 without a parameters row.
    // Any other column name is refused (DbError).
    int ProximoContadorParametro(const QString& Coluna, zel::db::Connection& c);
    int ProximoContadorParametro(const QString& Coluna);
    // The counter's next number not used by a note of the company of that model and series.
    int ProximoNumeroLivre(const QString& Contador, const QString& Modelo, const QString& Serie);

    // Named values of the item defaults' target (an item dataset or an insert's parameters:
    // zel::fiscal::DestinoDataSet, DestinoParametros of fiscal/item_padrao.h).
    static void DefinirValorCampo(zel::fiscal::DestinoItem& Destino, const QString& Nome, const QVariant& Valor);
    static QVariant LerValorCampo(const zel::fiscal::DestinoItem& Destino, const QString& Nome);

    // The remittance counter of a bank account (CONTA.CTC_NUMERO_REMESSA_ATUAL).
    int GetNumeroRemessaAtual(int CodigoConta);
    void GravarNumeroRemessaAtual(int CodigoConta, int Numero);

    // --- tax rules -------------------------------------------------------------------------
    std::unique_ptr<zel::db::DataSet> GetTributacaoPorCodigo(int Codigo);
    std::unique_ptr<zel::db::DataSet> GetTributacao(int Codigo);
    std::unique_ptr<zel::db::DataSet> GetTributacaoICMSUF(int CodigoTributacao, const QString& Estado);
    std::unique_ptr<zel::db::DataSet> GetTributacaoCustICMSUF(int CodigoTributacaoCust, const QString& Estado);
    double GetAliquotaInterestadual(const QString& UFOrigem, const QString& UFDestino);   // 0
    double GetAliquotasDefault(const QString& UFOrigem, const QString& UFDestino);        // 0
    double GetPercentualPartilhaDestino(int Ano);                                          // 0
    bool PossuiTributacaoEstado(int CodigoTributacao, const QString& Estado);
    bool PossuiTributacaoCustEstado(int CodigoTributacaoCust, const QString& Estado);
    bool ExisteTributacaoProduto(int CodigoTributacao);
    bool ExisteTributacaoCustProduto(int CodigoTributacaoCust);
    std::unique_ptr<zel::db::DataSet> GetParametroTributacao();
    QString GetParametroTributacaoTipoTributacao();   // "S" without a row or value

    // --- batches, stock flag of a CFOP, grid rows of a stock movement -------------------------
    void NotaFiscalLoteValidado(int CodigoNotaFiscal);
    bool NotaFiscalPossuiLote(int Codigo);
    // Warn "O(s) item(ns) [...] possuem ..." and SilentAbort on a mismatch; false otherwise.
    bool NotaFiscalQuantidadeDiferente(int Codigo);
    bool NotaFiscalLoteSemReferencia(int Codigo);
    QString GetCFOPAtualizarEstoque(int Codigo);   // "S" without a row
    void InserirGrade(int CodigoNotaFiscalItem, int CodigoEstoqueMovimento);

    // The one sequence of referenced documents and processes (also for the import of documents).
    static constexpr const char* kSequenciaReferenciada = "gen_nota_fiscal_referenciada_id";

private:
    zel::db::Connection& conexao() const;
    QVariant notaAtual() const;   // NFE_ID of the note chain, null when it holds none
    QVariant itemAtual() const;   // NFI_ID of the item chain, null when it holds none
    std::unique_ptr<zel::db::DataSet> abrir(const QString& sql, const QVariantMap& params = {}) const;
    QVariant escalar(const QString& sql, const QVariantMap& params = {}) const;
    QString parametroTexto(const char* coluna, const QString& padrao);
    void criarDatasetsFinanceiros();
    QVariant chaveDoItemNovo_;   // the last key a new item's save took (cdsNotaFiscalItemBeforePost)
};

TDMManutencaoFiscal& DMManutencaoFiscal();
void DestruirDMManutencaoFiscal();
