#pragma once
// TVorqSPEDFiscal: the component that writes one EFD ICMS/IPI file. It owns one writer per block,
// hands them the shared settings, opens a generation (period checks, the file locked for it alone
// and emptied, counters zeroed), writes the blocks into the one file in the order 0, C, D, E, G, H, K, 1, 9, gathers
// one 9900 entry per record type written and finally clears every record.
//
// Two ways of working: fill every block, then SaveFileTXT; or IniciaGeracao, then each block's
// WriteBloco_x right after filling it (block C in several passes), ending with WriteBloco_9.
//
// A block writer plugs in by deriving from TBlocoEFD (efd_txt.h). The component creates the
// writers of blocks 0, C, D, E, G, H and K (TBloco_C with this component as owner), and the event
// sub-components TEventsBloco_0, TEventsBloco_C, TChecksBloco_C, TEventsBloco_D and TEventsBloco_E
// (owned, freed with it). Tests may build it around writers of their own.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "fiscal_toolkit/util/vorq_component.h"
#include "sped/efd/efd_txt.h"

class TBloco_0;
class TBloco_1;
class TBloco_9;
class TBloco_C;
class TEventsBloco_0;
class TEventsBloco_C;
class TEventsBloco_D;
class TEventsBloco_E;
class TChecksBloco_C;

class TVorqSPEDFiscal : public TVorqComponent {
public:
    explicit TVorqSPEDFiscal(TVorqComponent* AOwner = nullptr);
    ~TVorqSPEDFiscal() override;

    // ---- Settings (each given to every block) ----
    QString About() const { return QStringLiteral("VorqSpedFiscal Ver: 1.02"); }
    const QString& Path() const { return FPath; }         // output folder, always ending with a separator
    void SetPath(const QString& Value);                    // "" raises "Campo não pode ser vazio!"
    const QString& Arquivo() const { return FArquivo; }   // output file name without folder
    void SetArquivo(const QString& Value);                 // a folder in the value goes to Path
    int LinhasBuffer() const;                              // lines buffered before each flush
    void SetLinhasBuffer(int Value);                       // a negative value stores 0
    const QString& Delimitador() const { return FDelimitador; }
    void SetDelimitador(const QString& Value);             // "" raises
    bool TrimString() const { return FTrimString; }
    void SetTrimString(bool Value);
    const QString& CurMascara() const { return FCurMascara; }
    void SetCurMascara(const QString& Value);              // "" raises; "#" means no mask
    const TErrorEvent& OnError() const { return FOnError; }
    void SetOnError(TErrorEvent Value);                    // every block's checks reach it
    QDate DT_INI() const { return FDT_INI; }               // first day of the period
    void SetDT_INI(const QDate& Value);
    QDate DT_FIN() const { return FDT_FIN; }               // last day of the period
    void SetDT_FIN(const QDate& Value);
    const QStringList& Conteudo() const;                   // the file object's own buffer

    // ---- Sub-components and block writers (owned) ----
    TChecksBloco_C& ChecksBloco_C() { return *FChecksBloco_C; }
    TEventsBloco_0& EventsBloco_0() { return *FEventsBloco_0; }
    TEventsBloco_C& EventsBloco_C() { return *FEventsBloco_C; }
    TEventsBloco_D& EventsBloco_D() { return *FEventsBloco_D; }
    TEventsBloco_E& EventsBloco_E() { return *FEventsBloco_E; }
    TBloco_0& Bloco_0() { return *FBloco_0; }
    TBloco_1& Bloco_1() { return *FBloco_1; }
    TBloco_9& Bloco_9() { return *FBloco9; }
    TBloco_C& Bloco_C() { return *FBloco_C; }
    TBlocoEFD& Bloco_D() { return *FBlocos[IndiceD]; }
    TBlocoEFD& Bloco_E() { return *FBlocos[IndiceE]; }
    TBlocoEFD& Bloco_G() { return *FBlocos[IndiceG]; }
    TBlocoEFD& Bloco_H() { return *FBlocos[IndiceH]; }
    TBlocoEFD& Bloco_K() { return *FBlocos[IndiceK]; }

    // ---- Generation ----
    void IniciaGeracao();                 // opens a generation: checks, file locked and emptied, counters zeroed
    void WriteBloco_0();                  // each WriteBloco_x first writes the earlier blocks not yet written
    void WriteBloco_C(bool FechaBloco);   // one pass; the block closes with FechaBloco or C001 without data
    void WriteBloco_D();
    void WriteBloco_E();
    void WriteBloco_G();                  // nothing before 2011, and it counts as written
    void WriteBloco_H();
    void WriteBloco_K();                  // nothing before 2016, and it counts as written
    void WriteBloco_1();
    void WriteBloco_9();                  // 9001, the 9900 lines, 9990 and 9999 with the file's total; lets the file go
    void SaveFileTXT();                   // the whole file at once; always ends closed and cleared
    void CancelaGeracao();                // clears every record and closes; the file stays on disk, unlocked
    bool Inicializado() const { return FInicializado; } // a generation is open

protected:
    // Position of each block writer in FBlocos: the file's order.
    enum TIndiceBloco { Indice0, IndiceC, IndiceD, IndiceE, IndiceG, IndiceH, IndiceK, Indice1, QtdBlocosEFD };
    // The writers of blocks 0 to K in file order; null slots get a block without data. The slot of
    // block 1 is left null: the component always creates its own TBloco_1 there (block 9 apart).
    using TBlocosEFD = std::array<std::unique_ptr<TBlocoEFD>, QtdBlocosEFD>;
    // Builds the component around the given writers (the public constructor passes TBloco_0,
    // TBloco_C and the writers without data); tests may pass writers of their own.
    TVorqSPEDFiscal(TVorqComponent* AOwner, TBlocosEFD ABlocos);

private:
    void Monta(TBlocosEFD ABlocos);
    void LimpaBlocos();
    void PreparaBloco(TVorqSPED& ABloco);
    void FechaBloco(TIndiceBloco AIndice);    // entries, x990, flush, Gravado
    void EscreveBloco(TIndiceBloco AIndice);  // the pattern shared by D, E, G, H, K and 1
    void GravaBuffer(TVorqSPED& ABloco);      // flush into the file and empty the buffer
    void FechaArquivo();                      // the generation lets its locked file go
    void Entrada(const QString& REG, int QTD);// one 9900 entry
    void EntradasDoBloco(TIndiceBloco AIndice);
    bool BlocoAtivo(TIndiceBloco AIndice) const; // G from 2011, K from 2016

    std::unique_ptr<TVorqTXTClass> FArquivoTXT;  // carries the full name, LinhasBuffer and the initial checks
    TBlocosEFD FBlocos;
    std::unique_ptr<TBloco_9> FBloco9;
    TBloco_0* FBloco_0 = nullptr;                // typed views of FBlocos' writers
    TBloco_C* FBloco_C = nullptr;
    TBloco_1* FBloco_1 = nullptr;
    TEventsBloco_0* FEventsBloco_0 = nullptr;    // owned through TVorqComponent
    TEventsBloco_C* FEventsBloco_C = nullptr;
    TChecksBloco_C* FChecksBloco_C = nullptr;
    TEventsBloco_D* FEventsBloco_D = nullptr;
    TEventsBloco_E* FEventsBloco_E = nullptr;
    bool FInicializado = false;
    QDate FDT_INI;
    QDate FDT_FIN;
    QString FPath;
    QString FArquivo;
    QString FDelimitador;
    bool FTrimString = true;
    QString FCurMascara;
    TErrorEvent FOnError;
};
