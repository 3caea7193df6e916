#pragma once
// Bic (320) slips issued through Bradesco's compensation code (237): the printed and the file
// check digits, the printed fields, the 44-digit bar code, the CNAB 400 remittance (header, two
// lines per title, trailer) and the occurrence and rejection tables. It has no return reader and
// no CNAB 240 layout.
#include "bank_slips/vorq_banco_class.h"

namespace vorq {

class TVorqBancoBic : public TVorqBancoClass {
public:
    explicit TVorqBancoBic(TVorqBanco* AOwner);
    bool RemessaLevaBaixa(TVorqLayoutRemessa Layout) const override { return Layout == c400; }

    QString CalcularDigitoVerificador(const TVorqTitulo& ATitulo) override;
    QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia) override;
    TVorqTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
    QString TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia) override;
    using TVorqBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
    QString MontarCodigoBarras(const TVorqTitulo& ATitulo) override;
    QString MontarCampoNossoNumero(const TVorqTitulo& ATitulo) override;
    QString MontarCampoCodigoCedente(const TVorqTitulo& ATitulo) override;
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) override;
    void GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;

    // The check digit written in the remittance (modulo 11, weights 2 to 9, over the modality
    // and the nosso número).
    QString CalcularDigitoVerificadorArquivo(const TVorqTitulo& VorqTitulo);
};

} // namespace vorq
