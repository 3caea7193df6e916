#pragma once
// One month's EFD ICMS/IPI file as the "SPED Fiscal" screen produces it: the period and the
// choices of the screen, the writer component, and what each block button does with them (fill
// the block from the fiscal tables and, in the concurrent mode, write it at once; block C in
// batches of "Buffer Notas" documents). No widgets: the screen maps its controls onto this.
#include "sped/geracao/geracao_bloco_0.h"
#include "sped/geracao/parametros_geracao.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class TVorqSPEDFiscal;

class TGeracaoEFD {
public:
    TGeracaoEFD();
    ~TGeracaoEFD();
    TGeracaoEFD(const TGeracaoEFD&) = delete;
    TGeracaoEFD& operator=(const TGeracaoEFD&) = delete;

    TVorqSPEDFiscal& VorqSPEDFiscal() { return *sped_; }

    // FDataInicial := day 1 of the month at 00:00; FDataFinal := its last day at 23:59:59.999.
    void AtualizaPeriodo(int Ano, int Mes);
    const QDateTime& FDataInicial() const { return dataInicial_; }
    const QDateTime& FDataFinal() const { return dataFinal_; }
    // The period, profile and block-C hook the block fillings receive.
    TParametrosGeracao Parametros() const;

    QString FPerfil = QStringLiteral("A");
    TOpcoesBloco0 Opcoes;
    bool Concomitante = false;
    int BufferLinhas = 1000;
    qint64 BufferNotas = 1000;
    // Concurrent mode: after each batch of block C written, with the documents done so far.
    std::function<void(qint64 Documentos)> AoGravarLoteC;

    // "Bloco 0": the writer's period (an entry of the month with an exit CFOP refused first, see
    // RecusarEntradasComCFOPDeSaida); in the concurrent mode the generation opened first (the
    // writer's folder and file name must be set) and block 0 written after it is filled.
    void Bloco0();
    // "Bloco C": filled; in the concurrent mode written every BufferNotas documents and closed at
    // the end. A "Buffer Notas" below 1 is refused before anything is read. False when a
    // cancellation asked for meanwhile (PedirCancelamento) stopped it: the generation is then
    // cancelled, the file on disk kept.
    bool BlocoC();
    // "Bloco D": the transport and communication documents; AposConsultas runs once the two
    // document queries are open, before any record is made. Concurrent mode: written at once.
    void BlocoD(const std::function<void()>& AposConsultas = {});
    // "Bloco E": the month's assessments (IPI only for an industrial company, read from block 0's
    // 0000). Concurrent mode: written at once.
    void BlocoE();
    // "Bloco G": G001 without data. Concurrent mode: written at once.
    void BlocoG();
    // "Bloco H": the February inventory (H001 without data in other months). Concurrent mode:
    // written at once.
    void BlocoH();
    // "Bloco K": K001 without data; never written here (block 1 writes it in the concurrent mode).
    void BlocoK();
    // "Bloco 1": 1001 with data and one 1010 with every indicator "N". Concurrent mode: written.
    void Bloco1();
    // "Gravar Bloco 9": every block not yet written, then block 9.
    void Bloco9();
    // "Gerar TXT": the whole file at once from the records filled so far, which are then cleared.
    // Refused (std::invalid_argument, MsgSemBloco0) when "Bloco 0" has filled none since the last
    // file or cancellation: the file would hold empty records.
    void GerarTXT();
    // "Cancela Geração". While block C is being filled this only asks the filling to stop.
    void CancelaGeracao();
    bool PreenchendoBlocoC() const { return preenchendoC_; }

    // "Buffer Notas" must be at least 1.
    static QString MsgBufferNotas();
    static QString MsgSemBloco0();

private:
    // An entry of the month with an exit CFOP on an item (EntradasComCFOPDeSaida) raises
    // RecusaEntradasComCFOPDeSaida naming them: block 0 before the file is taken, block C before it
    // is read.
    void RecusarEntradasComCFOPDeSaida() const;
    std::unique_ptr<TVorqSPEDFiscal> sped_;
    QDateTime dataInicial_;
    QDateTime dataFinal_;
    bool preenchendoC_ = false;
    bool cancelarC_ = false;
    // "Bloco 0" filled its records since the last file written or cancelled.
    bool bloco0Preenchido_ = false;
};
