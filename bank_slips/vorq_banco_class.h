#pragma once
// TVorqBancoClass: the abstract bank layout. One object of it, or of a bank's descendant, sits
// inside the bank facade TVorqBanco and answers every bank-specific question of the slip model:
// payment place, due-date factor, bar-code check digit, the title's check digit and nosso-número
// size, occurrence and rejection tables, bar code and digitable line, the printed fields, the
// CNAB 400/240 remittance records, the return readers and the remittance file name.
//
// A bank overrides only what differs; its records are declarations on the CNAB record engine
// (bank_slips/cnab/registro_cnab.h). The 26 virtual operations keep the order of the layout
// family. A layout keeps no state between files: a reader that changes a size restores it.
#include <QDate>
#include <QString>
#include <QStringList>

#include "bank_slips/vorq_tipos.h"
#include "fiscal_toolkit/validation/calc_digito.h"

namespace vorq {

class TVorqBanco;
class TVorqBoleto;
class TVorqTitulo;

class TVorqBancoClass {
public:
    // The facade owns the layout; it must outlive it.
    explicit TVorqBancoClass(TVorqBanco* AOwner);
    virtual ~TVorqBancoClass();
    TVorqBancoClass(const TVorqBancoClass&) = delete;
    TVorqBancoClass& operator=(const TVorqBancoClass&) = delete;

    // ---- data (set by each layout's constructor) -------------------------------------------
    TVorqBanco* VorqBanco() const { return FVorqBanco; }
    int Numero() const { return FNumero; }
    int Digito() const { return FDigito; }
    QString Nome() const { return FNome; }
    TVorqCalcDigito& Modulo() { return FModulo; }
    int TamanhoMaximoNossoNum() const { return FTamanhoMaximoNossoNum; }
    void setTamanhoMaximoNossoNum(int Valor) { FTamanhoMaximoNossoNum = Valor; } // the facade writes it
    int TamanhoAgencia() const { return FTamanhoAgencia; }
    int TamanhoConta() const { return FTamanhoConta; }
    int TamanhoCarteira() const { return FTamanhoCarteira; }
    QStringList& OrientacoesBanco() { return FOrientacoesBanco; }
    const QStringList& OrientacoesBanco() const { return FOrientacoesBanco; }
    QString CodigosMoraAceitos() const { return FCodigosMoraAceitos; }
    // The bank's interest code for an amount per day of delay, the kind of interest the slips
    // made from an account carry.
    QString CodigoMoraValorDia() const { return FCodigoMoraValorDia; }
    QString CodigosGeracaoAceitos() const { return FCodigosGeracaoAceitos; }
    QString LocalPagamento() const { return LocalPagamentoPadrao(); }
    int NumeroCorrespondente() const { return FNumeroCorrespondente; }

    // ---- the 26 operations, in slot order ----------------------------------------------------
    // "Pagar preferencialmente nas agencias do " + Nome.
    virtual QString LocalPagamentoPadrao() const;
    // Four digits: days since 3 July 2000, modulo 9000, plus 1000; "0000" for no date.
    virtual QString FatorVencimento(const QDate& DataVencimento) const;
    // General check digit of the 43 bar-code digits (modulo 11, weights 2..9); never "0".
    virtual QString DigitoCodigoBarras(const QString& CodigoBarras);
    virtual QString CalcularDigitoVerificador(const TVorqTitulo& ATitulo);
    // The facade's TamanhoMaximoNossoNum unless a bank says otherwise.
    virtual int CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero = QString(),
                                             const QString& Convenio = QString());
    virtual QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia);
    virtual TVorqTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia);
    virtual QString TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia);
    virtual QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo);
    virtual QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, const QString& CodMotivo);
    virtual TVorqTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia);
    virtual QString TipoOcorrenciaToCodRemessa(TVorqTipoOcorrencia TipoOcorrencia);
    // The 44-digit bar code (empty for the abstract layout).
    virtual QString MontarCodigoBarras(const TVorqTitulo& ATitulo);
    virtual QString MontarCampoNossoNumero(const TVorqTitulo& ATitulo);
    // "AAAAA.AAAAD BBBBB.BBBBBD CCCCC.CCCCCD K FFFFVVVVVVVVVV" from a 44-digit bar code; empty
    // for anything that is not 44 digits.
    virtual QString MontarLinhaDigitavel(const QString& CodigoBarras, const TVorqTitulo& ATitulo);
    virtual QString MontarCampoCodigoCedente(const TVorqTitulo& ATitulo);
    virtual QString MontarCampoCarteira(const TVorqTitulo& ATitulo);
    // CNAB 400 writers append their own lines; CNAB 240 writers return one item (several
    // records joined by CR LF where a block has several segments).
    virtual void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa);
    virtual QString GerarRegistroHeader240(int NumeroRemessa);
    virtual void GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa);
    virtual QString GerarRegistroTransacao240(const TVorqTitulo& ATitulo);
    virtual void GerarRegistroTrailler400(QStringList& ARemessa);
    virtual QString GerarRegistroTrailler240(QStringList& ARemessa);
    // Readers get every line of the file and fill the slip component.
    virtual void LerRetorno400(const QStringList& ARetorno);
    virtual void LerRetorno240(const QStringList& ARetorno);
    // Folder + NomeArqRemessa when given, else "cb" + ddmm + first free counter + ".rem".
    virtual QString CalcularNomeArquivoRemessa();
    // Length of a remittance file's first line in a layout of TamanhoLinha positions: the same
    // unless the bank's header is shorter.
    virtual int TamanhoHeaderRemessa(int TamanhoLinha) const { return TamanhoLinha; }
    // Whether the bank's remittance in this layout has a place for the fine: where it has none,
    // the bank charges no fine even when the slip prints one, and the clerk is told before writing.
    virtual bool RemessaLevaMulta(TVorqLayoutRemessa) const { return true; }
    // The fine, in cents, that the bank's remittance in this layout sends for a slip's fine of
    // Centavos cents: the same where the layout's field holds cents. Where it differs the bank
    // charges another fine than the slip prints, and the clerk is told before writing.
    virtual qint64 MultaNaRemessa(TVorqLayoutRemessa, qint64 Centavos) const { return Centavos; }
    // Whether the bank's remittance in this layout, as its records are declared here, carries the
    // write-off instruction ("Baixar", toRemessaBaixar) of a title in every record it writes for
    // it; where it does not, the clerk asks the bank to write the title off.
    virtual bool RemessaLevaBaixa(TVorqLayoutRemessa) const { return false; }
    // Whether the bank's CNAB 400 return numbers its records one by one in positions 395-400
    // (the header 000001, the trailer the file's count), as the CNAB 400 frame has them.
    virtual bool RetornoNumeraRegistros400() const { return true; }

protected:
    // The slip component through the facade.
    TVorqBoleto& Boleto() const;
    // "Função %s não implementada  para o banco %s".
    [[noreturn]] void NaoImplementado(const QString& Operacao) const;

    TVorqBanco* FVorqBanco;
    int FNumero = 0;
    int FDigito = 0;
    QString FNome;
    TVorqCalcDigito FModulo;
    int FTamanhoMaximoNossoNum = 10;
    int FTamanhoAgencia = 4;
    int FTamanhoConta = 10;
    int FTamanhoCarteira = 0;
    QStringList FOrientacoesBanco;
    QString FCodigosMoraAceitos = QStringLiteral("12");
    QString FCodigoMoraValorDia = QStringLiteral("1");
    QString FCodigosGeracaoAceitos = QStringLiteral("0123456789");
    int FNumeroCorrespondente = 0;
};

// Segment U of a CNAB 240 return (the FEBRABAN layout every bank keeps): interest, discount,
// rebate, IOF, amount paid, other expenses and credits, and the occurrence and credit dates (a
// date of zeros leaves the title's date as it is). Raises zel::cnab::ErroCnab naming the line for
// a line of another length or a field that is not a number or a date; nothing changes then.
void LerSegmentoU240(const QString& Linha, int NumeroLinha, TVorqTitulo& ATitulo);

// Gives the layout's TamanhoMaximoNossoNum back however a return reader ends, so no later title
// or file inherits the size that return needed. Works on the layout or on the facade.
template <class Banco>
class TamanhoNossoNumeroRestaurado {
public:
    explicit TamanhoNossoNumeroRestaurado(Banco& banco) : banco_(banco), antes_(banco.TamanhoMaximoNossoNum()) {}
    // The size the reader needs while it runs.
    TamanhoNossoNumeroRestaurado(Banco& banco, int tamanho) : TamanhoNossoNumeroRestaurado(banco)
    {
        banco_.setTamanhoMaximoNossoNum(tamanho);
    }
    ~TamanhoNossoNumeroRestaurado() { banco_.setTamanhoMaximoNossoNum(antes_); }
    TamanhoNossoNumeroRestaurado(const TamanhoNossoNumeroRestaurado&) = delete;
    TamanhoNossoNumeroRestaurado& operator=(const TamanhoNossoNumeroRestaurado&) = delete;

private:
    Banco& banco_;
    int antes_;
};

// The modulo-10 digit of one field of the digitable line (weights 2, 1, ... from the right).
int DigitoCampoLinhaDigitavel(QStringView Campo);
// The digitable line of a 44-digit bar code, as every layout builds it; empty for anything else.
QString LinhaDigitavelPadrao(const QString& CodigoBarras);

} // namespace vorq
