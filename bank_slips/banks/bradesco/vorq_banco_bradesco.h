#pragma once
// Banco Bradesco (237): nosso-número check digit (modulo 11, weights 2 to 7, "P" for remainder
// 1), the printed fields, the 44-digit bar code, the CNAB 400 remittance, the CNAB 400 and 240
// return readers and the occurrence and reason tables. The records are declarations on the CNAB
// record engine (bradesco_registros.cpp); this class holds only what a table cannot say.
#include "bank_slips/vorq_banco_class.h"

namespace vorq {

class TVorqBancoBradesco : public TVorqBancoClass {
public:
    explicit TVorqBancoBradesco(TVorqBanco* AOwner);
    bool RemessaLevaBaixa(TVorqLayoutRemessa Layout) const override { return Layout == c400; }

    QString CalcularDigitoVerificador(const TVorqTitulo& ATitulo) override;
    QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia) override;
    TVorqTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
    QString TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia) override;
    using TVorqBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
    TVorqTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
    QString MontarCodigoBarras(const TVorqTitulo& ATitulo) override;
    QString MontarCampoNossoNumero(const TVorqTitulo& ATitulo) override;
    QString MontarCampoCodigoCedente(const TVorqTitulo& ATitulo) override;
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) override;
    void GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;
    void LerRetorno400(const QStringList& ARetorno) override;
    void LerRetorno240(const QStringList& ARetorno) override;

    // The remittance occurrence code of positions 109-110 ("01" for registering).
    static QString CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo);
    // The kind code of positions 148-149 from EspecieDoc ("DM" -> "01", ...).
    static QString CodigoEspecie(const QString& EspecieDoc);
};

} // namespace vorq
