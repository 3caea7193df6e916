#pragma once
// The EFD line writer: a buffer of text lines, the field formatters that turn values into
// delimited fields, the rule that appends a line and the flush into the output file (Windows-1252,
// CR LF, no byte-order mark). On it: TVorqSPED, the base of the nine block writers, and
// TBlocoEFD, what the writer component asks of every block writer except block 9.
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/text/moeda.h"
#include "sped/efd/efd_blocos.h"

// Receiver of the problems a writer reports (validation never raises).
using TErrorEvent = std::function<void(const QString& MsnError)>;

// Raised by the line writer (no file name, a variant that is not a number).
class EVorqTXTClassErro : public std::runtime_error {
public:
    explicit EVorqTXTClassErro(const QString& Msg) : std::runtime_error(Msg.toStdString()) {}
    QString Mensagem() const { return QString::fromStdString(what()); }
};

class TVorqTXTClass {
public:
    TVorqTXTClass() = default;
    virtual ~TVorqTXTClass() = default;
    TVorqTXTClass(const TVorqTXTClass&) = delete;
    TVorqTXTClass& operator=(const TVorqTXTClass&) = delete;

    // ---- Settings ----
    const QString& NomeArquivo() const { return FNomeArquivo; } // folder and file of the output
    void SetNomeArquivo(const QString& Value);
    int LinhasBuffer() const { return FLinhasBuffer; } // lines that trigger a flush; 0: never
    void SetLinhasBuffer(int Value);                     // a negative value stores 0
    QString Delimitador;                                 // field delimiter ("|" in the component)
    bool TrimString = false;                             // trim each field and each added line
    QString CurMascara;                                  // default mask of the decimal formatter
    TErrorEvent OnError;                                 // receiver of reported problems
    QStringList Conteudo;                                // the line buffer

    // ---- Lines and file ----
    // Appends one line (trimmed when TrimString; closed by Delimitador when AddDelimiter);
    // returns its index, or -1 when the line is empty. Flushes when LinhasBuffer is reached.
    int Add(const QString& AString, bool AddDelimiter = true);
    // Appends the buffered lines to NomeArquivo (created when missing, the user's alone; never
    // through a symbolic link), each ended by CR LF, in Windows-1252; empties the buffer only when
    // LinhasBuffer is above 0. The name is held for this writer alone while it writes: another
    // writer holding it is refused with an error. Inside a generation the lines go to the
    // generation's new file instead.
    void WriteBuffer();
    void SaveToFile() { WriteBuffer(); }
    void LoadFromFile();                 // Conteudo := the lines of NomeArquivo
    // Empties the buffer and deletes NomeArquivo when it exists (inside a generation: starts its
    // new file again); refused while another writer holds it.
    void Reset();

    // ---- A file written by a whole generation ----
    // Holds NomeArquivo for this writer alone and starts a new file beside it; the flushes go to
    // the new file, which replaces NomeArquivo only at ConcluirArquivo, so a generation that stops
    // leaves the file of that name as it was. Raises when another writer holds the name.
    void AbrirArquivo();
    // Flushes into the file Origem holds open (the blocks of one generation share it).
    void CompartilharArquivo(const TVorqTXTClass& Origem) { FAberto = Origem.FAberto; }
    // The file is whole: it takes the name (replacing the entry there, a link itself, never what a
    // link points to).
    void ConcluirArquivo();
    // A generation stopped half way: what was written stays on disk under the name when the name
    // is free; a file already there is left as it was.
    void ConcluirParcial();
    // Lets the file go; when the last writer sharing it lets it go the hold ends, and a file not
    // concluded is thrown away.
    void FecharArquivo() { FAberto.reset(); }

    // ---- Problems ----
    void Check(bool Condicao, const QString& Msg);                          // reports Msg when false
    void Check(bool Condicao, const QString& Msg, const QStringList& Args); // "%s" filled in order

    // ---- Field formatters: each result starts with Delimitador ----
    // Text: cut to Size or left-padded with Caracter; empty with Nulo gives the delimiter alone.
    // The separator and control characters (line breaks, tabs) of the value become blanks, so a
    // field never splits its line; the same in RFill.
    QString LFill(const QString& Value, int Size = 0, bool Nulo = false, QChar Caracter = QLatin1Char('0')) const;
    // Decimal: through Mascara (else CurMascara) unless it is empty or "#"; then Decimal implied
    // places without separator, padded to Size. Only an exact zero with Nulo is left empty.
    // (Floating types only, so that an integer call such as LFill(n, 3, false, u'0') never lands here.)
    template <std::floating_point F>
    QString LFill(F Value, int Size, int Decimal, bool Nulo = false, QChar Caracter = QLatin1Char('0'),
                  const QString& Mascara = QString()) const
    { return LFillDecimal(double(Value), Size, Decimal, Nulo, Caracter, Mascara); }
    // The same for a fixed-point amount of four places (the money fields).
    QString LFill(zel::texto::Moeda Value, int Size, int Decimal, bool Nulo = false,
                  QChar Caracter = QLatin1Char('0'), const QString& Mascara = QString()) const;
    // Integer: decimal digits (minus sign when negative); 0 with Nulo gives the delimiter alone.
    QString LFill(qint64 Value, int Size = 0, bool Nulo = false, QChar Caracter = QLatin1Char('0')) const;
    QString LFill(int Value, int Size = 0, bool Nulo = false, QChar Caracter = QLatin1Char('0')) const
    { return LFill(qint64(Value), Size, Nulo, Caracter); }
    // Date with a mask such as "ddmmyyyy". A null date gives the delimiter alone, with or without
    // Nulo: there is no "zero date" to write.
    QString LFill(const QDate& Value, const QString& Mask = QStringLiteral("ddmmyyyy"), bool Nulo = false) const;
    // Text cut to Size or right-padded with Caracter; with "?" every blank becomes "?".
    QString RFill(const QString& Value, int Size = 0, QChar Caracter = QLatin1Char(' ')) const;
    // Decimal with exactly Decimal places and the decimal comma; 0 with Nulo the delimiter alone.
    QString DFill(double Value, int Decimal = 2, bool Nulo = false) const;
    // DFill of a variant; null or invalid gives the delimiter alone.
    QString VDFill(const QVariant& Value, int Decimal = 2) const;
    // Decimal LFill of a variant; null or invalid the delimiter alone; not a number raises.
    QString VLFill(const QVariant& Value, int Size, int Decimal = 2, QChar Caracter = QLatin1Char('0'),
                   const QString& Mascara = QString()) const;

private:
    QString LFillDecimal(double Value, int Size, int Decimal, bool Nulo, QChar Caracter, const QString& Mascara) const;
    QString FNomeArquivo;
    int FLinhasBuffer = 0;
    struct ArquivoDaGeracao;
    std::shared_ptr<ArquivoDaGeracao> FAberto;   // the name held and the new file of a generation
};

// Line-writing event of the block writers: the handler may change the line.
using TWriteRegistroEvent = std::function<void(QString& ALinha)>;
// Record-check event of the block writers: the handler may ask to stop with AAbortar.
using TCheckRegistroEvent = std::function<void(TRegistroEFD* ARegistro, bool& AAbortar)>;

// Raised by the block writers of blocks 1, E, G, H and K (and the base of the one below).
class EVorqSPEDException : public std::runtime_error {
public:
    explicit EVorqSPEDException(const QString& Msg) : std::runtime_error(Msg.toStdString()) {}
    QString Mensagem() const { return QString::fromStdString(what()); }
};
// Raised by the writer component and the writers of blocks 0, C, D and 9.
class EVorqSPEDFiscalException : public EVorqSPEDException {
public:
    using EVorqSPEDException::EVorqSPEDException;
};

// The owning list of the records of one type under their parent (TRegistro0150List and its like
// derive from or alias it). Access by index is checked: an index outside the list raises
// std::out_of_range, so a child created under a missing parent never touches memory outside it.
template <class T>
class TListaRegistrosEFD {
public:
    // Creates one empty record, appends it and returns it.
    T* New()
    {
        FItens.push_back(std::make_unique<T>());
        return FItens.back().get();
    }
    T* GetItem(int Index) const { return FItens.at(Verifica(Index)).get(); }
    // Puts a record (ownership taken) in place of the one at Index, which is freed.
    void SetItem(int Index, T* Value) { FItens.at(Verifica(Index)).reset(Value); }
    T* operator[](int Index) const { return GetItem(Index); }
    // The last record; raises std::out_of_range when the list is empty.
    T* Ultimo() const { return GetItem(Count() - 1); }
    int Count() const { return int(FItens.size()); }
    bool Vazia() const { return FItens.empty(); }
    void Clear() { FItens.clear(); }

    // Range-for over the records, in list order (the order written).
    class Iterador {
    public:
        explicit Iterador(typename std::vector<std::unique_ptr<T>>::const_iterator i) : FI(i) {}
        T* operator*() const { return FI->get(); }
        Iterador& operator++() { ++FI; return *this; }
        bool operator!=(const Iterador& o) const { return FI != o.FI; }
    private:
        typename std::vector<std::unique_ptr<T>>::const_iterator FI;
    };
    Iterador begin() const { return Iterador(FItens.begin()); }
    Iterador end() const { return Iterador(FItens.end()); }

private:
    size_t Verifica(int Index) const
    {
        if (Index < 0 || Index >= Count())
            throw std::out_of_range("Índice de lista fora dos limites (" + std::to_string(Index) + ")");
        return size_t(Index);
    }
    std::vector<std::unique_ptr<T>> FItens;
};

// The message of a child record created while its parent type has no record yet.
QString MensagemSemPai(const char* Filho, const char* Pai);

// The last record of Lista, the parent a new child is appended to. An empty list raises the general
// exception type, as blocks 1, E, G, H and K do: "O registro G125 deve ser filho do registro G110, ...".
template <class L>
auto* UltimoPai(const L& Lista, const char* Filho, const char* Pai)
{
    if (Lista.Vazia())
        throw std::runtime_error(MensagemSemPai(Filho, Pai).toStdString());
    return Lista.Ultimo();
}

// A block's counter of one record type, from its table of record codes and counter members; 0 for
// a code the table does not list.
template <class B>
int ContagemPorTabela(const B& Bloco, const QString& REG,
                      std::initializer_list<std::pair<const char*, int B::*>> Tabela)
{
    for (const auto& [reg, contador] : Tabela)
        if (REG == QLatin1String(reg))
            return Bloco.*contador;
    return 0;
}

class TBloco_0;

// Base of the nine block writers.
class TVorqSPED : public TVorqTXTClass {
public:
    QDate DT_INI;          // first day of the period (set by the writer component)
    QDate DT_FIN;          // last day of the period (set by the writer component)
    bool Gravado = false;  // the block has been written and closed

    virtual void PreparaRegistros() {}   // nothing in this class
    virtual void DescartaRegistros() {}  // nothing in this class
    // Frees the records and recreates them empty; the base: Descarta, clear Conteudo, Prepara.
    virtual void LimpaRegistros();
    // Called by the writer component after it has set DT_INI and DT_FIN (block 0 copies them to 0000).
    virtual void PeriodoDefinido() {}
};

// What the writer component asks of the writers of blocks 0, C, D, E, G, H, K and 1. Each block
// keeps the record names of the layout (Registro0001, WriteRegistro0001, Registro0990.QTD_LIN_0, Registro0150Count)
// and answers these in their terms.
class TBlocoEFD : public TVorqSPED {
public:
    // IND_MOV of the block's opening record (0001, C001, ..., 1001).
    virtual TVorqIndMov IndMovAbertura() const = 0;
    // Writes the opening record with every child (block 0: 0000 first, then 0001 and children;
    // block C: C001 the first time, then the records filled since the last pass).
    virtual void WriteAbertura() = 0;
    // Writes the block's closing record x990 with its line count.
    virtual void WriteEncerramento() = 0;
    // Whether WriteEncerramento wrote its line (a write handler may have emptied it).
    virtual bool EncerramentoEscrito() const { return true; }
    // Lines written so far of one record type ("0150", "C170"): the block's Registro0150Count etc.
    virtual int ContagemRegistro(const QString& REG) const = 0;
    // The x990 count (QTD_LIN_0, QTD_LIN_C, ...) and its zeroing when a generation starts.
    virtual int QtdLinhas() const = 0;
    virtual void ZeraQtdLinhas() = 0;

    // Block 0, given by the writer component to every other block (they read 0000 and 0200 from it).
    TBloco_0* Bloco_0() const { return FBloco_0; }
    void SetBloco_0(TBloco_0* ABloco) { FBloco_0 = ABloco; }

private:
    TBloco_0* FBloco_0 = nullptr;
};
