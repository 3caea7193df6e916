#pragma once
// What the generation of one month's EFD file hands to the filling of each block: the period, the
// profile letter and, for block C, what happens after each document (the concurrent mode writes
// block C in batches from there). The layout version and purpose go into 0000 only; the activity
// goes there too and tells whether the company is an IPI taxpayer.
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>

struct TParametrosGeracao {
    QDate DataInicial;                     // first day of the month
    QDate DataFinal;                       // last day of the month
    QString Perfil = QStringLiteral("A");  // "A", "B" or "C"
    // Called by the block C filling after each row of the C100 query, once its C100, C170 and
    // C190 are made, with the running count of documents done (1, 2, ...). The screen's
    // concurrent mode writes block C every "Buffer Notas" documents from here. Unset: nothing.
    std::function<void(qint64 Documentos)> AposDocumentoC100;
    // The concurrent mode's batch: the documents block C is written after. The notes' items
    // (C170) and totals (C190) are then read batch by batch, so memory holds one batch of them;
    // 0: read for the whole month at once.
    qint64 DocumentosPorLote = 0;
    // The company is an IPI taxpayer (0000's IND_ATIV 0, industrial or treated as one): only then
    // do the entries' items carry their IPI situation (C170's CST_IPI).
    bool ContribuinteIPI = true;
    // Entries are written from the company's view: the base, rate and tax of a tax whose credit it
    // does not take are left out of them. Under the Simples Nacional (CRT 1) it takes no credit of
    // the ICMS, the IPI, the PIS or the COFINS; otherwise it takes the ICMS's, and the IPI's as an
    // IPI taxpayer. An entry's ICMS situation and credit are the rule of fiscal/icms_escriturado.h,
    // by the same regime.
    bool CreditoICMS = true;
    bool CreditoIPI = true;
    bool CreditoPISCOFINS = true;
};
