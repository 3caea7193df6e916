#pragma once
// A company's registration from the revenue service's public CNPJ lookup (captcha protected),
// optionally with the IBGE code of its municipality.
#include "registrations/lookups/vorq_http.h"

#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace vorq {

class EVorqConsultaCNPJException : public EVorqConsultaException {
public:
    using EVorqConsultaException::EVorqConsultaException;
};

class TVorqConsultaCNPJ : public TVorqHTTP {
public:
    void Captcha(QIODevice& Stream);
    bool Consulta(const QString& ACNPJ, const QString& ACaptcha, bool ARemoverEspacosDuplos = false);
    void Clear();

    QString CNPJ, EmpresaTipo, RazaoSocial, Fantasia, CNAE1, Endereco, Numero, Complemento, CEP, Bairro,
        Cidade, UF, Situacao, NaturezaJuridica, EndEletronico, Telefone, EFR, MotivoSituacaoCad;
    QDateTime Abertura, DataSituacao;   // null when absent
    QStringList CNAE2;
    QString IBGE_Municipio;
    QString IBGE_UF() const { return IBGE_Municipio.left(2); }
    bool PesquisarIBGE = false;

    static constexpr const char* CaminhoBase = "/pessoajuridica/cnpj/cnpjreva/";
    static constexpr const char* CaminhoSolicitacao = "/pessoajuridica/cnpj/cnpjreva/cnpjreva_solicitacao2.asp";
    static constexpr const char* CaminhoValida = "/pessoajuridica/cnpj/cnpjreva/valida.asp";
};

} // namespace vorq
