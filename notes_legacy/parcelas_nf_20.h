#pragma once
// The instalments of the older notes' "Fatura" tab: the generator that splits a document's total
// into the working copy CDS_Temp_Parcelas, the preview of one instalment's value, the check of
// the instalment dialog and the agreement of the instalments with the note's total. The
// frequency table and its step rule are the financial generator's (FrequenciaDescricao,
// FrequenciaCodigo, ProximoVencimento): the payable and receivable editors use the same codes.
#include "platform/db/dataset.h"

#include <QDate>
#include <QString>

// "Mensal", the frequency every document opens with.
inline constexpr int FrequenciaInicialNF20 = 6;

struct EntradaParcelasNF20 {
    QString total;                 // the "Total" box (Brazilian format)
    QString numeroParcelas;        // "Número de Parcelas"
    int frequencia = -1;           // index in FrequenciaCodigo; -1: none chosen
    QString primeiroVencimento;    // "Vencimento 1° Parcela", "dd/mm/aaaa"
    QString numeroInicial = QStringLiteral("1");
    // The entry document and the sales note ask for a document type; the exit document does not.
    bool pedeDocumento = false;
    int idDocumento = -1;          // < 0: none chosen
    QString nomeDocumento;
};

// Checks the generator panel in the screen's order; on success empties the working copy and
// fills it with the split of DividirEmParcelas (financial/gerador_parcelas.h), leaving the cursor
// on the first row, and returns an empty text. On a failed check returns its message and leaves
// the copy as it was.
QString GerarParcelasNF20(const EntradaParcelasNF20& e, zel::db::DataSet& parcelas);

// The value of one instalment shown beside the count: total (at the cent) / count to 2 places with
// a decimal comma ("33,33"); texts that are not numbers count as 0; "0" when the split fails.
QString PreviaParcelaNF20(const QString& total, const QString& numeroParcelas);

// The instalment dialog's check: empty when "Número", "Vencimento" and "Valor" are filled, else
// "Campos (...) devem estar preenchidos antes de salvar!" naming the missing ones.
QString ConfereCamposParcelaNF20(const QString& numero, const QString& vencimento, const QString& valor);

// The instalments of the working copy add up to the note's total (to the cent).
bool ParcelasConferemNF20(const zel::db::DataSet& parcelas, double totalNota);
inline const QString MsgTotalParcelasNF20 = QStringLiteral("Total das parcelas não confere com o total da nota!");
