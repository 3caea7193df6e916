/*
 * Drives one EFD generation from opening to closing: settings are copied into the block writers,
 * which add their lines to one shared file while the record counts are gathered for block 9. The
 * Gravado flag of each block carries the control. A writer returns at once when its block has the
 * flag and otherwise first writes the earlier blocks that lack it, so the file's order holds
 * whichever writer is called. Closing a block turns its counters into 9900 entries, guided by the
 * tables at the top. IniciaGeracao must run before any writer.
 */
#include "sped/efd/efd_sped_fiscal.h"

#include <QDir>

#include "fiscal_toolkit/util/vorq_util.h"
#include "sped/efd/efd_bloco_1.h"
#include "sped/efd/efd_bloco_9.h"
#include "sped/efd/efd_bloco_sem_dados.h"

namespace {

// First period start that writes block G; the comparison includes the day itself.
const QDate Inicio2011(2011, 1, 1);
const QDate Inicio2015(2015, 1, 1);
// First period start that writes block K: 1 January 2016 writes it, 31 December 2015 does not.
const QDate Inicio2016(2016, 1, 1);

// How a block's counter becomes a 9900 entry.
enum class TRegra {
    MaiorQueZero,   // only when the counter is above 0
    SempreUm,       // always, with 1
    SempreContador, // always, with the counter (0 included)
};

// REG is a bare pointer, so it must point to a string literal or other text that outlives the
// tables.
struct TEntradaBloco {
    const char* REG;
    TRegra Regra;
};

using R = TRegra;

// The entries each block adds between its opening and closing entries, in the file's order. The
// entries of 0300, 0305, 0500 and 0600 follow the lines block 0 wrote, whatever the period: block 0
// writes them for periods before 2011 too, and a line without its 9900 entry spoils the file.
const std::vector<TEntradaBloco> Entradas0 = {
    {"0005", R::MaiorQueZero}, {"0015", R::MaiorQueZero}, {"0100", R::SempreUm},
    {"0150", R::MaiorQueZero}, {"0175", R::MaiorQueZero}, {"0190", R::MaiorQueZero},
    {"0200", R::MaiorQueZero}, {"0205", R::MaiorQueZero}, {"0206", R::MaiorQueZero},
    {"0210", R::MaiorQueZero}, {"0220", R::MaiorQueZero}, {"0300", R::MaiorQueZero},
    {"0305", R::MaiorQueZero}, {"0400", R::MaiorQueZero}, {"0450", R::MaiorQueZero},
    {"0460", R::MaiorQueZero}, {"0500", R::MaiorQueZero}, {"0600", R::MaiorQueZero},
};

std::vector<TEntradaBloco> Todos(std::initializer_list<const char*> regs, TRegra regra = R::MaiorQueZero)
{
    std::vector<TEntradaBloco> v;
    for (const char* r : regs)
        v.push_back({r, regra});
    return v;
}

const std::vector<TEntradaBloco> EntradasC = Todos({
    "C100", "C101", "C105", "C110", "C111", "C112", "C113", "C114", "C115", "C116", "C120", "C130",
    "C140", "C141", "C160", "C165", "C170", "C171", "C172", "C173", "C174", "C175", "C176", "C177",
    "C178", "C179", "C190", "C195", "C197", "C300", "C310", "C320", "C321", "C350", "C370", "C390",
    "C400", "C405", "C410", "C420", "C425", "C460", "C470", "C490", "C495", "C500", "C510", "C590",
    "C600", "C601", "C610", "C690", "C700", "C790", "C791", "C800", "C850", "C860", "C890"});

const std::vector<TEntradaBloco> EntradasD = Todos({
    "D100", "D101", "D110", "D120", "D130", "D140", "D150", "D160", "D161", "D162", "D170", "D180",
    "D190", "D195", "D197", "D300", "D301", "D310", "D350", "D355", "D360", "D365", "D370", "D390",
    "D400", "D410", "D411", "D420", "D500", "D510", "D530", "D590", "D600", "D610", "D690", "D695",
    "D696", "D697"});

// Built by hand because the block mixes rules: in a block with data E100 and E110 are listed even
// with a count of 0, the rest only when present.
const std::vector<TEntradaBloco> EntradasE = [] {
    std::vector<TEntradaBloco> v = {{"E100", R::SempreContador}, {"E110", R::SempreContador}};
    for (const auto& e : Todos({"E111", "E112", "E113", "E115", "E116", "E200", "E210", "E220", "E230",
                                "E240", "E250", "E300", "E310", "E311", "E312", "E313", "E316", "E500",
                                "E510", "E520", "E530"}))
        v.push_back(e);
    return v;
}();

const std::vector<TEntradaBloco> EntradasG = Todos({"G110", "G125", "G126", "G130", "G140"});
const std::vector<TEntradaBloco> EntradasH = Todos({"H005", "H010", "H020"});
const std::vector<TEntradaBloco> EntradasK = Todos({
    "K100", "K200", "K210", "K215", "K220", "K230", "K235", "K250", "K255", "K260", "K265", "K270",
    "K275", "K280"});
const std::vector<TEntradaBloco> Entradas1 = Todos({
    "1010", "1100", "1105", "1110", "1200", "1210", "1300", "1310", "1320", "1350", "1360", "1370",
    "1390", "1391", "1400", "1500", "1510", "1600", "1700", "1710", "1800", "1900", "1910", "1920",
    "1921", "1922", "1923", "1925", "1926"});

// Letter of each block, in the order of TIndiceBloco.
const char LetrasBlocos[] = {'0', 'C', 'D', 'E', 'G', 'H', 'K', '1'};

const std::vector<TEntradaBloco>& EntradasPorIndice(int i)
{
    // Indexed by TIndiceBloco, as LetrasBlocos is: a block added to or moved in the enumeration
    // must change in both, or its entries would be listed under another block.
    static const std::vector<TEntradaBloco>* tabela[] = {&Entradas0, &EntradasC, &EntradasD, &EntradasE,
                                                         &EntradasG, &EntradasH, &EntradasK, &Entradas1};
    return *tabela[i];
}

EVorqSPEDFiscalException Erro(const QString& msg)
{
    return EVorqSPEDFiscalException(VorqUtil::TextoNativo(msg));
}

} // namespace

// ---- Life ----------------------------------------------------------------------------------

TVorqSPEDFiscal::TVorqSPEDFiscal(TVorqComponent* AOwner, TBlocosEFD ABlocos) : TVorqComponent(AOwner)
{
    Monta(std::move(ABlocos));
}

// The slots are filled before the setters at the end run, because those setters visit every block.
void TVorqSPEDFiscal::Monta(TBlocosEFD ABlocos)
{
    FArquivoTXT = std::make_unique<TVorqTXTClass>();
    FArquivoTXT->SetLinhasBuffer(1000);

    FBlocos = std::move(ABlocos);
    auto bloco1 = std::make_unique<TBloco_1>();
    FBloco_1 = bloco1.get();
    FBlocos[Indice1] = std::move(bloco1);
    // Slot 1 was filled just above, so only the slots the caller left null get a writer without
    // data, which still knows its block's letter.
    for (int i = 0; i < QtdBlocosEFD; ++i)
        if (!FBlocos[i])
            FBlocos[i] = std::make_unique<TBlocoSemDados>(QChar::fromLatin1(LetrasBlocos[i]));
    FBloco9 = std::make_unique<TBloco_9>();
    // Every block but 0 reads 0000 and the 0200 list from block 0.
    for (int i = IndiceC; i < QtdBlocosEFD; ++i)
        FBlocos[i]->SetBloco_0(FBloco_0);

    // SetPath refuses an empty text, so an unknown application folder becomes the current one.
    QString pasta = VorqUtil::PastaAplicacao();
    SetPath(pasta.isEmpty() ? QStringLiteral(".") : pasta);
    SetDelimitador(QStringLiteral("|"));
    SetCurMascara(QStringLiteral("#0.00"));
    SetTrimString(true);
}

TVorqSPEDFiscal::~TVorqSPEDFiscal() = default;

// ---- Settings --------------------------------------------------------------------------------

template <class F>
static void ParaCadaBloco(std::array<std::unique_ptr<TBlocoEFD>, 8>& blocos, TBloco_9* bloco9, F f)
{
    // Slots are dereferenced without a test, so none may be null by the time a setter runs; only
    // block 9 may be missing.
    for (auto& b : blocos)
        f(*b);
    if (bloco9)
        f(*bloco9);
}

void TVorqSPEDFiscal::SetPath(const QString& Value)
{
    if (Value.isEmpty())
        throw Erro(QStringLiteral("Campo não pode ser vazio!"));
    // IniciaGeracao joins FPath and FArquivo with nothing in between, hence the separator at the
    // end.
    FPath = VorqUtil::IncluirBarraFinal(Value);
}

void TVorqSPEDFiscal::SetArquivo(const QString& Value)
{
    if (Value == FArquivo)
        return;
    // Splits at the last separator: on a system that uses "/", "/tmp/efd.txt" gives the name
    // "efd.txt" and the folder "/tmp/". Without a separator the folder set earlier stays.
    const qsizetype barra = Value.lastIndexOf(QDir::separator());
    FArquivo = barra < 0 ? Value : Value.mid(barra + 1);
    if (barra >= 0)
        SetPath(Value.left(barra + 1));
}

int TVorqSPEDFiscal::LinhasBuffer() const
{
    return FArquivoTXT->LinhasBuffer();
}

void TVorqSPEDFiscal::SetLinhasBuffer(int Value)
{
    // Reaches only the file object here. The blocks copy the value in PreparaBloco, so a change
    // made while a generation is open waits for the next one.
    FArquivoTXT->SetLinhasBuffer(Value);
}

void TVorqSPEDFiscal::SetDelimitador(const QString& Value)
{
    if (Value.isEmpty())
        throw Erro(QStringLiteral("Campo não pode ser vazio!"));
    FDelimitador = Value;
    ParaCadaBloco(FBlocos, FBloco9.get(), [&](TVorqSPED& b) { b.Delimitador = Value; });
}

void TVorqSPEDFiscal::SetTrimString(bool Value)
{
    FTrimString = Value;
    ParaCadaBloco(FBlocos, FBloco9.get(), [&](TVorqSPED& b) { b.TrimString = Value; });
}

void TVorqSPEDFiscal::SetCurMascara(const QString& Value)
{
    // An empty mask cannot stand for "no mask", since the formatters fall back on this one when
    // they get an empty text. With 12.34 and two decimals, "#0.00" writes "12,34" and "#" writes
    // the digits "1234".
    if (Value.isEmpty())
        throw Erro(QStringLiteral("Campo não pode ser vazio! Para deixar sem mascara digite #"));
    FCurMascara = Value;
    ParaCadaBloco(FBlocos, FBloco9.get(), [&](TVorqSPED& b) { b.CurMascara = Value; });
}

void TVorqSPEDFiscal::SetOnError(TErrorEvent Value)
{
    FOnError = std::move(Value);
    ParaCadaBloco(FBlocos, FBloco9.get(), [&](TVorqSPED& b) { b.OnError = FOnError; });
    // The file object needs the handler too: the checks of IniciaGeracao are reported through it
    // and not through a block.
    FArquivoTXT->OnError = FOnError;
}

void TVorqSPEDFiscal::SetDT_INI(const QDate& Value)
{
    FDT_INI = Value;
    // Each block keeps its own copy of the date, which BlocoAtivo reads later. PeriodoDefinido
    // runs after each of the two date setters, so on the first call the other date may still be
    // unset.
    ParaCadaBloco(FBlocos, FBloco9.get(), [&](TVorqSPED& b) {
        b.DT_INI = Value;
        b.PeriodoDefinido();
    });
}

void TVorqSPEDFiscal::SetDT_FIN(const QDate& Value)
{
    FDT_FIN = Value;
    ParaCadaBloco(FBlocos, FBloco9.get(), [&](TVorqSPED& b) {
        b.DT_FIN = Value;
        b.PeriodoDefinido();
    });
}

const QStringList& TVorqSPEDFiscal::Conteudo() const
{
    return FArquivoTXT->Conteudo;
}

// ---- Generation ------------------------------------------------------------------------------

void TVorqSPEDFiscal::IniciaGeracao()
{
    // A generation already open is left as it is, so a second call neither reopens the file nor
    // resets the counters.
    if (FInicializado)
        return;
    // These three refusals come before AbrirArquivo, so a missing date or name throws without the
    // file being touched.
    if (!FDT_INI.isValid())
        throw Erro(QStringLiteral("Informe a data inicial das informações contidas no arquivo!"));
    if (!FDT_FIN.isValid())
        throw Erro(QStringLiteral("Informe a data final das informações contidas no arquivo!"));
    if (FArquivo.trimmed().isEmpty() || FPath.trimmed().isEmpty())
        throw Erro(QStringLiteral("Caminho ou nome do arquivo não informado!"));

    // The caller (the generation screen) has asked the user before naming an existing file. The
    // name stays held for this generation until it ends: a second generation of the same file is
    // refused. The lines go to a new file that replaces the one of that name only when whole.
    FArquivoTXT->SetNomeArquivo(FPath + FArquivo);
    FArquivoTXT->Conteudo.clear();
    FArquivoTXT->AbrirArquivo();

    // After AbrirArquivo, because each block is given the file that has just been opened.
    for (auto& b : FBlocos)
        PreparaBloco(*b);
    PreparaBloco(*FBloco9);

    TVorqTXTClass& a = *FArquivoTXT;
    // Unlike the refusals above, these checks only report to OnError and the generation goes on. A
    // period from 15 to 31 March gives a message and still writes a file.
    a.Check(FDT_INI.day() == 1,
            QStringLiteral("CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!"));
    a.Check(FDT_FIN >= FDT_INI, QStringLiteral("CHECAGEM INICIAL: A data final deve se maior que a data inicial!"));
    const QDate hoje = QDate::currentDate();
    a.Check(hoje >= FDT_FIN,
            QStringLiteral("CHECAGEM INICIAL: A data final \"%s\" não pode ser superior a data atual \"%s\"!"),
            {VorqUtil::FormatarData(FDT_FIN, QStringLiteral("dd/mm/yyyy")),
             VorqUtil::FormatarData(hoje, QStringLiteral("dd/mm/yyyy"))});
    // The month's length comes from the calendar, so February 2024 must end on the 29th and
    // February 2023 on the 28th.
    a.Check(FDT_FIN == QDate(FDT_FIN.year(), FDT_FIN.month(), FDT_FIN.daysInMonth()),
            QStringLiteral("CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!"));

    for (auto& b : FBlocos)
        b->ZeraQtdLinhas();
    FBloco9->Registro9990()->QTD_LIN_9 = 0;
    FBloco9->Registro9999()->QTD_LIN = 0;
    FBloco9->Registro9900()->Clear();

    // Set last, so an exception on the way leaves the generation marked as not open.
    FInicializado = true;
}

void TVorqSPEDFiscal::PreparaBloco(TVorqSPED& ABloco)
{
    // The block needs both the same name and the shared file: WriteBuffer uses the open file only
    // when the names match, and otherwise tries to take the name itself, which this generation
    // already holds.
    ABloco.SetNomeArquivo(FArquivoTXT->NomeArquivo());
    ABloco.CompartilharArquivo(*FArquivoTXT);
    ABloco.SetLinhasBuffer(FArquivoTXT->LinhasBuffer());
    ABloco.Gravado = false;
    ABloco.Conteudo.clear();
}

void TVorqSPEDFiscal::Entrada(const QString& REG, int QTD)
{
    // Entries are appended with no sorting or merging, so the order of the calls is the order of
    // the 9900 list.
    TRegistro9900* e = FBloco9->Registro9900()->New();
    e->REG_BLC = REG;
    e->QTD_REG_BLC = QTD;
}

void TVorqSPEDFiscal::EntradasDoBloco(TIndiceBloco AIndice)
{
    // A block opened without data lists only its opening and closing records, not even those with
    // a fixed count such as 0100.
    TBlocoEFD& b = *FBlocos[AIndice];
    if (b.IndMovAbertura() != imComDados)
        return;
    for (const TEntradaBloco& e : EntradasPorIndice(AIndice)) {
        const QString reg = QString::fromLatin1(e.REG);
        switch (e.Regra) {
        case TRegra::SempreUm:
            Entrada(reg, 1);
            break;
        case TRegra::SempreContador:
            Entrada(reg, b.ContagemRegistro(reg));
            break;
        case TRegra::MaiorQueZero:
            if (const int n = b.ContagemRegistro(reg); n > 0)
                Entrada(reg, n);
            break;
        }
    }
}

void TVorqSPEDFiscal::GravaBuffer(TVorqSPED& ABloco)
{
    ABloco.WriteBuffer();
    // WriteBuffer empties the lines itself only when LinhasBuffer is above 0; with 0 they would
    // stay and be written again by the next flush.
    ABloco.Conteudo.clear();
}

// The calls follow the order of the 9900 list: for block D, D001, then the D records with a count,
// then D990. Gravado is set last, so a failed flush does not mark the block as written.
void TVorqSPEDFiscal::FechaBloco(TIndiceBloco AIndice)
{
    TBlocoEFD& b = *FBlocos[AIndice];
    const QString letra = QString(QChar::fromLatin1(LetrasBlocos[AIndice]));
    Entrada(letra + QStringLiteral("001"), 1);
    EntradasDoBloco(AIndice);
    b.WriteEncerramento();
    // Asked after WriteEncerramento, so that the closing record is listed only if its line was
    // really written.
    if (b.EncerramentoEscrito())
        Entrada(letra + QStringLiteral("990"), 1);
    GravaBuffer(b);
    b.Gravado = true;
}

bool TVorqSPEDFiscal::BlocoAtivo(TIndiceBloco AIndice) const
{
    if (AIndice == IndiceG)
        return FBlocos[IndiceG]->DT_INI >= Inicio2011;
    if (AIndice == IndiceK)
        return FBlocos[IndiceK]->DT_INI >= Inicio2016;
    return true;
}

// Goes back recursively to the last written block: called for block 1 when only 0 and C are done,
// it writes D, E, G, H and K first. Valid from D onwards, since block 0 has no predecessor and
// block C has its own writer.
void TVorqSPEDFiscal::EscreveBloco(TIndiceBloco AIndice)
{
    TBlocoEFD& b = *FBlocos[AIndice];
    if (b.Gravado)
        return;
    const auto anterior = TIndiceBloco(AIndice - 1);
    if (!FBlocos[anterior]->Gravado) {
        if (anterior == IndiceC)
            WriteBloco_C(true);
        else
            EscreveBloco(anterior);
    }
    if (!BlocoAtivo(AIndice)) {
        // Counts as written although it has no lines or 9900 entries, so the blocks after it do
        // not come back here.
        b.Gravado = true;
        return;
    }
    b.WriteAbertura();
    FechaBloco(AIndice);
}

void TVorqSPEDFiscal::WriteBloco_0()
{
    TBlocoEFD& b = *FBlocos[Indice0];
    if (b.Gravado)
        return;
    // The later writers test nothing themselves; they come to this check through the chain of
    // earlier blocks.
    if (!FInicializado)
        throw Erro(QStringLiteral("Métodos \"IniciaGeracao\" não foi executado"));
    // 0000 comes before 0001, so its entry is added before FechaBloco adds the others.
    Entrada(QStringLiteral("0000"), 1);
    b.WriteAbertura();
    FechaBloco(Indice0);
}

// The parameter ends in an underscore because it would otherwise hide the method FechaBloco called
// below. Calls with false, false and true make three passes, and only the last one lists the
// block's records and closes it.
void TVorqSPEDFiscal::WriteBloco_C(bool FechaBloco_)
{
    TBlocoEFD& b = *FBlocos[IndiceC];
    if (b.Gravado)
        return;
    if (!FBlocos[Indice0]->Gravado)
        WriteBloco_0();
    // One pass: C001 the first time, then the records filled since the last pass.
    b.WriteAbertura();
    // Without data there is nothing to wait for, so the block closes even when the caller passed
    // false.
    if (FechaBloco_ || b.IndMovAbertura() == imSemDados) {
        FechaBloco(IndiceC);
        return;
    }
    GravaBuffer(b);
}

void TVorqSPEDFiscal::WriteBloco_D() { EscreveBloco(IndiceD); }
void TVorqSPEDFiscal::WriteBloco_E() { EscreveBloco(IndiceE); }
void TVorqSPEDFiscal::WriteBloco_G() { EscreveBloco(IndiceG); }
void TVorqSPEDFiscal::WriteBloco_H() { EscreveBloco(IndiceH); }
void TVorqSPEDFiscal::WriteBloco_K() { EscreveBloco(IndiceK); }
void TVorqSPEDFiscal::WriteBloco_1() { EscreveBloco(Indice1); }

void TVorqSPEDFiscal::WriteBloco_9()
{
    TBloco_9& b = *FBloco9;
    if (b.Gravado)
        return;
    if (!FBlocos[Indice1]->Gravado)
        WriteBloco_1();

    TRegistro9900List& lista = *b.Registro9900();
    Entrada(QStringLiteral("9001"), 1);
    b.WriteRegistro9001();
    // Counts itself and the 9990 and 9999 entries added right after it.
    Entrada(QStringLiteral("9900"), 0);
    // Count already includes this entry. With 37 entries from the blocks, 9001 makes 38 and this
    // one 39, so it records 41, the length of the list once 9990 and 9999 are in.
    lista.Ultimo()->QTD_REG_BLC = lista.Count() + 2;
    Entrada(QStringLiteral("9990"), 1);
    Entrada(QStringLiteral("9999"), 1);
    b.WriteRegistro9900();
    b.WriteRegistro9990();

    // Each block is added by name, so a new block must also join this sum or 9999 would fall
    // short.
    int total = FBlocos[Indice0]->QtdLinhas() + FBlocos[Indice1]->QtdLinhas() + FBlocos[IndiceC]->QtdLinhas()
                + FBlocos[IndiceD]->QtdLinhas() + FBlocos[IndiceE]->QtdLinhas() + FBlocos[IndiceH]->QtdLinhas()
                + b.Registro9990()->QTD_LIN_9;
    if (FBlocos[IndiceG]->DT_INI >= Inicio2011)
        total += FBlocos[IndiceG]->QtdLinhas();
    if (FBlocos[IndiceK]->DT_INI >= Inicio2015)
        total += FBlocos[IndiceK]->QtdLinhas();
    b.Registro9999()->QTD_LIN += total;
    b.WriteRegistro9999();
    // The last lines must reach the file before ConcluirArquivo publishes it.
    GravaBuffer(b);
    b.Gravado = true;
    // The file is complete: it takes the name, and another writer may have it now.
    FArquivoTXT->ConcluirArquivo();
    FechaArquivo();
}

void TVorqSPEDFiscal::SaveFileTXT()
{
    // Written or not, the blocks and the file are let go, ready for another generation.
    const auto terminar = [this] {
        LimpaBlocos();
        FArquivoTXT->Conteudo.clear();
        FechaArquivo();
        FInicializado = false;
    };
    try {
        // Does nothing when the caller has already opened the generation; blocks already written
        // are skipped likewise.
        IniciaGeracao();
        WriteBloco_0();
        WriteBloco_C(true);
        WriteBloco_D();
        WriteBloco_E();
        WriteBloco_G();
        WriteBloco_H();
        WriteBloco_K();
        WriteBloco_1();
        WriteBloco_9();
    } catch (...) {
        // What was flushed stays on disk, but never in place of a file that was there.
        FArquivoTXT->ConcluirParcial();
        // Must follow ConcluirParcial, which needs the file still open; the exception then goes on
        // to the caller.
        terminar();
        throw;
    }
    terminar();
}

void TVorqSPEDFiscal::CancelaGeracao()
{
    // Drops the lines not yet flushed together with the records, so the partial file holds only
    // what had been written by then.
    LimpaBlocos();
    // What was written stays on disk, but never in place of a file that was there.
    FArquivoTXT->ConcluirParcial();
    FechaArquivo();
    FInicializado = false;
}

void TVorqSPEDFiscal::FechaArquivo()
{
    FArquivoTXT->FecharArquivo();
    // The blocks share the open file, so they must let it go as well for the name to become free.
    ParaCadaBloco(FBlocos, FBloco9.get(), [](TVorqSPED& b) { b.FecharArquivo(); });
}

void TVorqSPEDFiscal::LimpaBlocos()
{
    for (int i : {int(Indice0), int(Indice1), int(IndiceC), int(IndiceD), int(IndiceE), int(IndiceG),
                  int(IndiceH), int(IndiceK)})
        FBlocos[i]->LimpaRegistros();
    FBloco9->LimpaRegistros();
}
