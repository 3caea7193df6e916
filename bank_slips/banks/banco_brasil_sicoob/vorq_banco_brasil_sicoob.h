#pragma once
// Banco do Brasil slips collected through the SICOOB system as correspondent (756): the
// agreement nosso número and its check digit, the printed fields, the 44-digit bar code, the
// CNAB 240 remittance (header, P and Q per title, trailer), the CNAB 240 return reader of files
// of bank 756 and the occurrence and reason tables. It has no CNAB 400 layout.
#include "bank_slips/vorq_banco_class.h"

namespace vorq {

class TVorqBancoBrasilSICOOB : public TVorqBancoClass {
public:
    explicit TVorqBancoBrasilSICOOB(TVorqBanco* AOwner);
    bool RemessaLevaBaixa(TVorqLayoutRemessa Layout) const override { return Layout == c240; }

    QString CalcularDigitoVerificador(const TVorqTitulo& ATitulo) override;
    QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia) override;
    TVorqTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
    QString TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia) override;
    using TVorqBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
    QString MontarCodigoBarras(const TVorqTitulo& ATitulo) override;
    QString MontarCampoNossoNumero(const TVorqTitulo& ATitulo) override;
    QString MontarCampoCodigoCedente(const TVorqTitulo& ATitulo) override;
    QString GerarRegistroHeader240(int NumeroRemessa) override;
    QString GerarRegistroTransacao240(const TVorqTitulo& ATitulo) override;
    QString GerarRegistroTrailler240(QStringList& ARemessa) override;
    void LerRetorno240(const QStringList& ARetorno) override;

    // The agreement (ten digits) followed by the title's seven-digit nosso número.
    QString MontarNossoNumeroConvenio(const TVorqTitulo& ATitulo) const;
};

} // namespace vorq
