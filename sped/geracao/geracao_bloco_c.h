#pragma once
// Fills EFD block C of one month from the fiscal tables: the goods documents (C100 with C170 and
// C190), the sales-note summaries (C300 tree, profiles B and C) or the sales notes (C350 tree,
// profile A), and the energy, water and gas bills (C500 with C510 and C590). What the "Bloco C"
// button of the generation screen runs.
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>

class TVorqSPEDFiscal;

struct TParametrosBlocoC {
    QDate DataInicial;            // first day of the month
    QDate DataFinal;              // last day of the month
    QString Perfil = QStringLiteral("A"); // "A", "B" or "C"
    // Concurrent generation: the documents written to the file every BufferNotas documents
    // (WriteBloco_C(false)) and the block closed at the end (WriteBloco_C(true)); the writer's
    // generation must be open. BufferNotas below 1 writes the whole block at the end only.
    bool Concomitante = false;
    qint64 BufferNotas = 1000;
    // Called after each batch written in the concurrent mode with the documents done so far
    // (progress bar, pending window messages).
    std::function<void(qint64 NotasFeitas)> AoGravarLote;
};

// Adds the month's block C records to Sped.Bloco_C (records left from an earlier call stay).
// Database and conversion errors leave by exception with the records created so far kept.
void GerarBlocoC(TVorqSPEDFiscal& Sped, const TParametrosBlocoC& P);
