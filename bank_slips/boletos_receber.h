#pragma once
// TBoletosReceber: the fiscal data module's slip routines (receivable instalments to bank slips,
// remittance numbers and items, settlement from a return). They live with the slip component
// because the fiscal library is built before this one and cannot link it; the NF-e console, the
// remittance screens and the return screen call them here, with the one slip component they
// share.
//
// Counters (the account's nosso-número and remittance counters) are advanced by one atomic
// statement inside the caller's unit of work, so two users never get the same number. Every
// failure is raised to the caller (EVorqBoleto or the database's error): nothing here shows a
// message box, and nothing reports success when the work was not done.
#include "bank_slips/vorq_boleto.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSet>
#include <QVariant>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zel::db { class Connection; }

namespace vorq {

// What GerarBoletos does after filling the component.
enum TTipoBoleto { tbImpressao, tbAtualizarNossoNumero, tbRemessa, tbGerar };

class TBoletosReceber {
public:
    TBoletosReceber(TVorqBoleto& Boleto, zel::db::Connection& Conexao);

    TVorqBoleto& Boleto() const { return boleto_; }

    // Fills the slip component from the account and the instalments (ids as text, at least one)
    // in one unit of work (the caller's when one is open): missing accounts and nosso-número codes
    // are drawn, each title's slip made and checked (ChecarTituloDoBoleto: a code that does not
    // fit its place refuses the title, naming it and the field, and the unit stores nothing), each
    // title's formatted nosso número stored back. Then prints (tbImpressao), writes the remittance file
    // numbered CodigoRemessa (tbRemessa), writes a PDF named after Codigo (tbGerar) or stops
    // (tbAtualizarNossoNumero); the slips to print or write are laid out inside the unit, so a
    // slip the print refuses leaves nothing stored. Returns the PDF's or the remittance file's
    // name (empty otherwise). A failure while filling or laying out rolls the unit back and raises
    // EVorqBoleto with MotivoGerar + the reason; a failure of the output step raises its own
    // message.
    // In a remittance, the instalments of Baixas are written with the write-off instruction
    // ("Baixar") instead of the registration.
    QString GerarBoletos(const QStringList& ListaLancamentos, int CodigoContaCaixa, int CodigoRemessa,
                         TTipoBoleto TipoBoleto, const QString& Codigo = {}, const QSet<int>& Baixas = {});
    // The opening of that refusal, in the number of the slips asked for: "Não foi possível gerar
    // o boleto. Motivo: " for one, "Não foi possível gerar os boletos. Motivo: " otherwise.
    static QString MotivoGerar(qsizetype Quantidade);
    // Whether a message already opens with either form.
    static bool ComMotivoGerar(const QString& Mensagem);

    // Fills the beneficiary, bank, layout and folders from the account; false (nothing set) when
    // the account does not exist.
    bool PreencherCabecalhoBoleto(int CodigoContaCaixa);
    // The fine (percent) the account's slips print, as the last PreencherCabecalhoBoleto read it.
    double PercentualMultaConta() const { return multaConta_; }

    // The account's next remittance number (null counter: 1), advanced atomically in the
    // caller's unit of work (or one of its own).
    int GetNumeroRemessa(int CodigoConta);
    // Marks an instalment as sent in remittance Remessa.
    void AtualizarContaReceberRemessa(int Codigo, int Remessa);
    // Marks the instalments as sent in remittance Remessa, a few statements for any number.
    void AtualizarContasReceberRemessa(const QList<int>& Codigos, int Remessa);
    // The instalment ids of a remittance (RMS_ID), in item order.
    QStringList GetContasReceberPorRemessa(int CodigoRemessa);
    // The instalments a remittance (RMS_ID) asks the bank to write off.
    QSet<int> GetBaixasPorRemessa(int CodigoRemessa);
    // Whether the remittance of account Conta (its bank, in the file format the account uses)
    // carries the write-off instruction of a title; false for an account without a layout.
    bool RemessaLevaBaixa(int CodigoConta);
    // What the clerk does about a slip of account Conta still registered at the bank that is not
    // to be paid (its note cancelled): the next remittance's write-off where the account's layout
    // carries it, else a request to the bank, naming the account and the layout.
    QString PassoBaixaBoleto(int CodigoConta);
    // bnc_codigo_febraban of the account's bank; empty when none.
    QString GetBancoPorConta(int Codigo);
    // Settles one instalment from a bank return; runs inside the caller's unit of work (the
    // return screen wraps all rows in one) and raises when the instalment does not exist.
    void AtualizarContasPagar(int Codigo, double ValorRecebimento, const QDate& DataRecebimento,
                              const QString& Status);
    // One instalment a bank return settles: the amount received and the day it was paid.
    struct BaixaRetorno {
        int Codigo = 0;
        double ValorRecebimento = 0;
        QDate DataRecebimento;
    };
    // Settles the instalments of a bank return as AtualizarContasPagar settles one, inside the
    // caller's unit of work, one statement for every few hundred of them: only an instalment still
    // open is written ("Aberta"; one settled meanwhile by another window or user stays as it is),
    // and a missing one raises, naming the first in list order. Answers the ones no longer open.
    QList<int> AtualizarContasPagarRetorno(const QList<BaixaRetorno>& Baixas, const QString& Status);

    // Base of the tbGerar PDF folders: the user's data folder unless set, never the program's
    // folder, which an installation may keep read-only.
    QString PastaBase;
    // Where a remittance goes when its account names no folder of its own (CTC_CAMINHO_REMESSA):
    // "Remessas" in the user's documents, where it is found to be sent to the bank.
    QString PastaRemessa;

private:
    // The account on the instalments that have none; a nosso-número code drawn for each of the
    // instalments, in list order. A few statements for any number of instalments.
    void AtualizarLancamentoContaCaixa(const QList<int>& Lancamentos, int CodigoContaCaixa);
    void AtualizarCodigoNossoNumero(const QList<int>& Lancamentos, int CodigoContaCaixa);
    // PreencherCabecalhoBoleto, handing back the account's row it read.
    bool PreencherCabecalhoBoleto(int CodigoContaCaixa, QVariantMap& Conta);
    // Each instalment's formatted nosso número (id, text), a few statements for any number.
    void AtualizarNossoNumeroLancamento(const QList<QPair<int, QVariant>>& NossosNumeros);
    // One title of the component from its instalment's row; its nosso número goes to
    // NossosNumeros when the instalment does not hold it yet.
    void PreencherTitulos(const QVariantMap& Titulo, const QVariantMap& Cabecalho, int QuantidadeParcelas,
                          QList<QPair<int, QVariant>>& NossosNumeros, bool Baixa = false);

    TVorqBoleto& boleto_;
    zel::db::Connection& conexao_;
    double multaConta_ = 0;
};

// Gives the note cancellation (zel::fiscal::PassoBoletoNoBanco) the layouts' answer for a slip
// still registered at the bank; the area's registration installs it once.
void InstalarPassoBaixaBoletos();

} // namespace vorq
