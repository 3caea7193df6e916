#pragma once
// EFD block C: its records as objects (efd_bloco_c_registros.h) and the writer that turns them into
// lines: C001 and C990, the C100 family, the sales-note groups C300 and C350, the fiscal-printer
// groups C400 and C495, the bills C500, the consolidations C600 and C700 and the coupons C800 and
// C860. The
// writer component owns one, gives it block 0 and the period, and writes it in one or several
// passes (WriteRegistroC001), each pass emptying the top-level lists it wrote while the counters
// and the line count carry on.
#include "fiscal_toolkit/util/vorq_component.h"
#include "sped/efd/efd_bloco_c_registros.h"
#include "sped/efd/efd_txt.h"

#include <QList>
#include <QPair>

class TVorqSPEDFiscal;

// The line events of block C (the component's "EventsBloco_C"). Each takes the line by reference;
// an OnBefore/OnAfter handler that leaves text adds it as a line that counts nowhere.
class TEventsBloco_C : public TVorqComponent {
public:
    explicit TEventsBloco_C(TVorqSPEDFiscal* AOwner = nullptr);

    TWriteRegistroEvent OnBeforeWriteRegistroC111, OnBeforeWriteRegistroC120, OnBeforeWriteRegistroC170,
        OnBeforeWriteRegistroC470, OnBeforeWriteRegistroC510;
    TWriteRegistroEvent OnWriteRegistroC111, OnWriteRegistroC120, OnWriteRegistroC170, OnWriteRegistroC460,
        OnWriteRegistroC470, OnWriteRegistroC510;
    TWriteRegistroEvent OnAfterWriteRegistroC111, OnAfterWriteRegistroC120, OnAfterWriteRegistroC170,
        OnAfterWriteRegistroC470, OnAfterWriteRegistroC510;
};

// The document check of block C (the component's "ChecksBloco_C"): a handler that sets AAbortar
// skips the C100 it is given, children and counts included.
class TChecksBloco_C : public TVorqComponent {
public:
    explicit TChecksBloco_C(TVorqSPEDFiscal* AOwner = nullptr);

    TCheckRegistroEvent OnCheckRegistroC100; // ARegistro is the TRegistroC100
};

class TBloco_C : public TBlocoEFD {
public:
    // The owner's EventsBloco_C and ChecksBloco_C are read at the moment they are needed; without
    // an owner no event fires.
    explicit TBloco_C(TVorqSPEDFiscal* AOwner = nullptr);
    ~TBloco_C() override;

    TRegistroC001& RegistroC001() { return *FRegistroC001; }
    TRegistroC990& RegistroC990() { return *FRegistroC990; }

    // Lines of each record type written since creation or the last LimpaRegistros.
    int RegistroC100Count = 0, RegistroC101Count = 0, RegistroC105Count = 0, RegistroC110Count = 0,
        RegistroC112Count = 0, RegistroC113Count = 0, RegistroC114Count = 0, RegistroC115Count = 0,
        RegistroC116Count = 0, RegistroC111Count = 0, RegistroC120Count = 0, RegistroC130Count = 0,
        RegistroC140Count = 0, RegistroC141Count = 0, RegistroC160Count = 0, RegistroC165Count = 0,
        RegistroC170Count = 0, RegistroC171Count = 0, RegistroC172Count = 0, RegistroC173Count = 0,
        RegistroC174Count = 0, RegistroC175Count = 0, RegistroC176Count = 0, RegistroC177Count = 0,
        RegistroC178Count = 0, RegistroC179Count = 0, RegistroC190Count = 0, RegistroC195Count = 0,
        RegistroC197Count = 0, RegistroC300Count = 0, RegistroC310Count = 0, RegistroC320Count = 0,
        RegistroC321Count = 0, RegistroC350Count = 0, RegistroC370Count = 0, RegistroC390Count = 0,
        RegistroC400Count = 0, RegistroC405Count = 0, RegistroC410Count = 0, RegistroC420Count = 0,
        RegistroC425Count = 0, RegistroC460Count = 0, RegistroC470Count = 0, RegistroC490Count = 0,
        RegistroC495Count = 0, RegistroC500Count = 0, RegistroC510Count = 0, RegistroC590Count = 0,
        RegistroC600Count = 0, RegistroC601Count = 0, RegistroC610Count = 0, RegistroC690Count = 0,
        RegistroC700Count = 0, RegistroC790Count = 0, RegistroC791Count = 0, RegistroC800Count = 0,
        RegistroC850Count = 0, RegistroC860Count = 0, RegistroC890Count = 0;

    // Frees every record and builds C001 and C990 afresh; buffer and counters cleared.
    void LimpaRegistros() override;

    // Creation: the one C001; every other record appended under the last parent of its kind
    // (no parent: the parent list's index error; C105 and C110 say so in words).
    TRegistroC001& RegistroC001New();
    TRegistroC100& RegistroC100New();
    TRegistroC101& RegistroC101New();
    TRegistroC105& RegistroC105New();
    TRegistroC110& RegistroC110New();
    TRegistroC111& RegistroC111New();
    TRegistroC112& RegistroC112New();
    TRegistroC113& RegistroC113New();
    TRegistroC114& RegistroC114New();
    TRegistroC115& RegistroC115New();
    TRegistroC116& RegistroC116New();
    TRegistroC120& RegistroC120New();
    TRegistroC130& RegistroC130New();
    TRegistroC140& RegistroC140New();
    TRegistroC141& RegistroC141New();
    TRegistroC160& RegistroC160New();
    TRegistroC165& RegistroC165New();
    TRegistroC170& RegistroC170New();
    TRegistroC171& RegistroC171New();
    TRegistroC172& RegistroC172New();
    TRegistroC173& RegistroC173New();
    TRegistroC174& RegistroC174New();
    TRegistroC175& RegistroC175New();
    TRegistroC176& RegistroC176New();
    TRegistroC177& RegistroC177New();
    TRegistroC178& RegistroC178New();
    TRegistroC179& RegistroC179New();
    TRegistroC190& RegistroC190New();
    TRegistroC195& RegistroC195New();
    TRegistroC197& RegistroC197New();
    TRegistroC300& RegistroC300New();
    TRegistroC310& RegistroC310New();
    TRegistroC320& RegistroC320New();
    TRegistroC321& RegistroC321New();
    TRegistroC350& RegistroC350New();
    TRegistroC370& RegistroC370New();
    TRegistroC390& RegistroC390New();
    TRegistroC400& RegistroC400New();
    TRegistroC405& RegistroC405New();
    TRegistroC410& RegistroC410New();
    TRegistroC420& RegistroC420New();
    TRegistroC425& RegistroC425New();
    TRegistroC460& RegistroC460New();
    TRegistroC470& registroC470New(); // so spelled, as callers know it
    TRegistroC490& RegistroC490New();
    TRegistroC495& RegistroC495New();
    TRegistroC500& RegistroC500New();
    TRegistroC510& RegistroC510New();
    TRegistroC590& RegistroC590New();
    TRegistroC600& RegistroC600New();
    TRegistroC601& RegistroC601New();
    TRegistroC610& RegistroC610New();
    TRegistroC690& RegistroC690New();
    TRegistroC700& RegistroC700New();
    TRegistroC790& RegistroC790New();
    TRegistroC791& registroC791New(); // so spelled, as callers know it
    TRegistroC800& RegistroC800New();
    TRegistroC850& RegistroC850New();
    TRegistroC860& RegistroC860New();
    TRegistroC890& RegistroC890New();

    // One pass: the C001 line the first time, then (with data) every list filled since the last
    // pass, which is emptied.
    void WriteRegistroC001();
    // The C990 line with the block's line count, itself included.
    void WriteRegistroC990();

    // The (REG, count) pairs of the record types written, in file order, count > 0.
    QList<QPair<QString, int>> Contadores() const;

    // What the writer component asks of a block writer.
    TVorqIndMov IndMovAbertura() const override { return FRegistroC001->IND_MOV; }
    void WriteAbertura() override { WriteRegistroC001(); }
    void WriteEncerramento() override { WriteRegistroC990(); }
    int ContagemRegistro(const QString& REG) const override;
    int QtdLinhas() const override { return FRegistroC990->QTD_LIN_C; }
    void ZeraQtdLinhas() override { FRegistroC990->QTD_LIN_C = 0; }

private:
    TVorqSPEDFiscal* FOwner;
    std::unique_ptr<TRegistroC001> FRegistroC001;
    std::unique_ptr<TRegistroC990> FRegistroC990;

    TEventsBloco_C* Eventos() const;
    TChecksBloco_C* Checagens() const;

    void CriaRegistros();
    void ZeraContadores();

    // Format words of the records' fields.
    QString fTexto(const QString& v, int size = 0) const;
    QString fTextoZ(const QString& v, int size) const;
    QString fInt(qint64 v, int size = 0, bool nulo = false) const;
    QString fData(const QDate& d) const;
    QString fMoeda(const TMoedaEFD& v, bool nulo = false, int decimais = 2, int size = 0) const;
    QString fMascara(double v, const QString& mascara, bool nulo) const;
    QString fDec(double v, int decimais) const;
    QString fTaxaZ(const TMoedaEFD& v) const;

    // Lines through the OnWrite event of a list; OnBefore/OnAfter around it.
    // The record's line through its write event; false when the event emptied it and nothing was
    // written (the caller then counts nothing).
    bool AddComEvento(QString linha, const TWriteRegistroEvent& evento);
    void Contou(int& Contador);
    void AddExtra(const TWriteRegistroEvent& evento);
    void CheckPerfil(bool cond, const char* reg, const char* perfil, const char* movimento);
    // The records no profile-A (or B) file carries, neither for entries nor for exits.
    void CheckPerfilEntradaSaida(bool cond, const char* reg, const char* perfil);
    // Width of the coupon numbers: 9 digits from October 2013, 6 before.
    int TamanhoCupom() const;

    void WriteRegistroC100();
    void WriteRegistroC101(TRegistroC100& pai);
    void WriteRegistroC105(TRegistroC100& pai);
    void WriteRegistroC110(TRegistroC100& pai);
    void WriteRegistroC111(TRegistroC110& pai);
    void WriteRegistroC112(TRegistroC110& pai);
    void WriteRegistroC113(TRegistroC110& pai);
    void WriteRegistroC114(TRegistroC110& pai);
    void WriteRegistroC115(TRegistroC110& pai);
    void WriteRegistroC116(TRegistroC110& pai);
    void WriteRegistroC120(TRegistroC100& pai);
    void WriteRegistroC130(TRegistroC100& pai);
    void WriteRegistroC140(TRegistroC100& pai);
    void WriteRegistroC141(TRegistroC140& pai);
    void WriteRegistroC160(TRegistroC100& pai);
    void WriteRegistroC165(TRegistroC100& pai);
    void WriteRegistroC170(TRegistroC100& pai);
    void WriteRegistroC171(TRegistroC170& pai);
    void WriteRegistroC172(TRegistroC170& pai);
    void WriteRegistroC173(TRegistroC170& pai);
    void WriteRegistroC174(TRegistroC170& pai);
    void WriteRegistroC175(TRegistroC170& pai);
    void WriteRegistroC176(TRegistroC170& pai);
    void WriteRegistroC177(TRegistroC170& pai);
    void WriteRegistroC178(TRegistroC170& pai);
    void WriteRegistroC179(TRegistroC170& pai);
    void WriteRegistroC190(TRegistroC100& pai);
    void WriteRegistroC195(TRegistroC100& pai);
    void WriteRegistroC197(TRegistroC195& pai);
    void WriteRegistroC300();
    void WriteRegistroC310(TRegistroC300& pai);
    void WriteRegistroC320(TRegistroC300& pai);
    void WriteRegistroC321(TRegistroC320& pai);
    void WriteRegistroC350();
    void WriteRegistroC370(TRegistroC350& pai);
    void WriteRegistroC390(TRegistroC350& pai);
    void WriteRegistroC400();
    void WriteRegistroC405(TRegistroC400& pai);
    void WriteRegistroC410(TRegistroC405& pai);
    void WriteRegistroC420(TRegistroC405& pai);
    void WriteRegistroC425(TRegistroC420& pai);
    void WriteRegistroC460(TRegistroC405& pai);
    void WriteRegistroC470(TRegistroC460& pai);
    void WriteRegistroC490(TRegistroC405& pai);
    void WriteRegistroC495();
    void WriteRegistroC500();
    void WriteRegistroC510(TRegistroC500& pai);
    void WriteRegistroC590(TRegistroC500& pai);
    void WriteRegistroC600();
    void WriteRegistroC601(TRegistroC600& pai);
    void WriteRegistroC610(TRegistroC600& pai);
    void WriteRegistroC690(TRegistroC600& pai);
    void WriteRegistroC700();
    void WriteRegistroC790(TRegistroC700& pai);
    void WriteRegistroC791(TRegistroC790& pai);
    void WriteRegistroC800();
    void WriteRegistroC850(TRegistroC800& pai);
    void WriteRegistroC860();
    void WriteRegistroC890(TRegistroC860& pai);
};
