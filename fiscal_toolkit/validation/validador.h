#pragma once
// Brazilian document numbers and codes: checks with a Portuguese message for the first fault,
// and display masks.
#include "fiscal_toolkit/util/vorq_component.h"
#include "fiscal_toolkit/validation/calc_digito.h"

#include <QString>
#include <functional>
#include <stdexcept>

namespace vorq {

enum TVorqValTipoDocto { docCPF, docCNPJ, docUF, docInscEst, docNumCheque, docPIS, docCEP, docCartaoCredito,
                         docSuframa, docGTIN, docRenavam, docEmail, docCNH };

// Raised by Validar when RaiseExcept is on; what() is the UTF-8 message.
class EVorqValidador : public std::runtime_error {
public:
    explicit EVorqValidador(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), Mensagem(mensagem) {}
    QString Mensagem;
};

using TVorqValidadorMsg = std::function<void(const QString& Mensagem)>;

class TVorqValidador : public TVorqComponent {
public:
    explicit TVorqValidador(TVorqComponent* AOwner = nullptr) : TVorqComponent(AOwner) {}

    TVorqValTipoDocto TipoDocto = docCPF;
    QString Complemento;             // state abbreviation for docInscEst and docCEP
    bool ExibeDigitoCorreto = false; // append the computed digit to the message
    QString IgnorarChar = QStringLiteral("./-");
    bool AjustarTamanho = false;     // left-pad with '0' to the kind's length before checking
    bool PermiteVazio = false;       // an empty document is valid
    bool RaiseExcept = false;        // raise EVorqValidador on error
    TVorqValidadorMsg OnMsgErro;

    QString Documento() const { return documento_; }
    void setDocumento(const QString& Valor);

    QString DoctoValidado() const { return doctoValidado_; }
    QString MsgErro() const { return msgErro_; }
    QString DigitoCalculado() const { return digitoCalculado_; }
    TVorqCalcDigito& Modulo() { return modulo_; }

    bool Validar();
    QString Formatar() const;

private:
    QString normalizar() const;
    void validarCPF();
    void validarCNPJ();
    void validarUF(const QString& uf);
    void validarInscEst();
    void validarNumCheque();
    void validarPIS();
    void validarCEP();
    void validarCartaoCredito();
    void validarSuframa();
    void validarGTIN();
    void validarRenavam();
    void validarEmail();
    void validarCNH();
    QString sufixo(const QString& texto) const;

    QString documento_;
    QString doctoValidado_;
    QString msgErro_;
    QString digitoCalculado_;
    TVorqCalcDigito modulo_;
};

// One-call checks: "" when valid, else the validator's message (empty documents not allowed).
QString MensagemValidacao(TVorqValTipoDocto TipoDocto, const QString& Documento, const QString& Complemento = {});
QString MensagemValidacaoCPF(const QString& Documento);
QString MensagemValidacaoCNPJ(const QString& Documento);
QString MensagemValidacaoIE(const QString& IE, const QString& UF);

// Display masks.
QString PreencherMascara(const QString& Valor, const QString& Mascara);
QString FormatarCPF(const QString& CPF);
QString FormatarCNPJ(const QString& CNPJ);
QString FormatarCNPJouCPF(const QString& Documento);
QString FormatarFone(const QString& Fone, const QString& DDDPadrao = {});
QString FormatarCEP(const QString& CEP);
QString FormatarCEPNumero(int CEP);
QString FormatarNumCheque(const QString& NumCheque);
QString FormatarPIS(const QString& PIS);
QString FormatarSUFRAMA(const QString& SUFRAMA);
QString MascaraIE(const QString& IE, const QString& UF);
QString FormatarIE(const QString& IE, const QString& UF);

// State registration check of one state; "" when valid, else the message (used by Validar).
QString ValidarInscricaoEstadual(const QString& IE, const QString& UF, bool AjustarTamanho,
                                 bool ExibeDigitoCorreto, QString* DigitoCalculado = nullptr);

} // namespace vorq
