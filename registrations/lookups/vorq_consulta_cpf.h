#pragma once
// A person's registration status from the revenue service's public CPF lookup (captcha protected).
#include "registrations/lookups/vorq_http.h"

#include <QIODevice>
#include <QString>

namespace vorq {

class EVorqConsultaCPFException : public EVorqConsultaException {
public:
    using EVorqConsultaException::EVorqConsultaException;
};

class TVorqConsultaCPF : public TVorqHTTP {
public:
    // Writes the captcha image into Stream and rewinds it.
    void Captcha(QIODevice& Stream);
    // True on success; raises EVorqConsultaCPFException (or the validator's message) otherwise.
    bool Consulta(const QString& ACPF, const QString& DataNasc, const QString& ACaptcha,
                  bool ARemoverEspacosDuplos = false);

    QString CPF, Nome, DataNascimento, Situacao, DataInscricao, Emissao, CodCtrlControle, DigitoVerificador;

    static constexpr const char* CaminhoCaptcha = "/Aplicacoes/SSL/ATCTA/CPF/ConsultaSituacao/captcha/gerarCaptcha.asp";
    static constexpr const char* CaminhoConsulta = "/Aplicacoes/SSL/ATCTA/CPF/ConsultaSituacao/ConsultaPublicaExibir.asp";

private:
    QString FTokenCaptcha;   // no page gives one: sent empty
};

} // namespace vorq
